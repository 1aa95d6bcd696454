#include "ui/failure_report.h"

#include <utility>

#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "core/rotation/picture_name.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {
const char kReportCaption[] = "Application Error";
const char kPictureCaption[] = "Murivo";

// Set while a failure that left a FailureEndsRun scope is on its way to
// the guard, which judges it once.
bool failureEndsRun = false;

bool IsMainWindow(HWND window) { return window && IsWindow(window); }
}  // namespace

__attribute__((noinline)) void ReportFailureAndExit() noexcept {
  const std::wstring text = CaughtFailureText(__builtin_return_address(0));
  ShowBox(nullptr, text, kReportCaption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  ExitProcess(1);
}

__attribute__((noinline)) void ReportFailureAndGoOn(HWND owner) noexcept {
  const std::wstring text = CaughtFailureText(__builtin_return_address(0));
  if (IsMainWindow(owner))
    ShowBox(owner, text, kReportCaption, MB_OK | MB_ICONSTOP);
  else
    ShowBox(nullptr, text, kReportCaption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

bool ReportPictureFailureAndAsk(HWND owner, const std::wstring& name) noexcept {
  const PictureProblem problem = CaughtPictureProblem();
  if (problem == PictureProblem::None) {
    ReportFailureAndGoOn(owner);
    return false;
  }
  const std::wstring text = PictureFailureText(name, problem, true);
  const UINT style = MB_YESNO | MB_ICONWARNING;
  const HWND shownBy = IsMainWindow(owner) ? owner : nullptr;
  return ShowBox(shownBy, text, kPictureCaption, shownBy ? style : style | MB_TASKMODAL) == IDYES;
}

FailureEndsRun::~FailureEndsRun() {
  if (std::uncaught_exceptions() > inFlight_) failureEndsRun = true;
}

bool CaughtFailureEndsRun() noexcept {
  const bool marked = std::exchange(failureEndsRun, false);
  // A main window that is already gone has nothing left to go on with.
  return marked || !IsMainWindow(Window().Main);
}

namespace {
// The picture a picture's own failure being handled names; empty for any
// other failure, or one whose picture no caller named.
std::string CaughtPicture() noexcept {
  try {
    throw;
  } catch (const Failure& failure) {
    return failure.OfPicture() ? failure.Picture() : std::string();
  } catch (...) {
    return {};  // not a picture's: reported as it is
  }
}

// The picture at path as the list shows it; a path the list does not hold
// as it stands.
std::wstring ListedPictureName(const std::string& path) {
  for (const Picture& picture : Window().Session.rotation.pictures)
    if (picture.path == path) return PictureName(picture);
  return PathText(path);
}
}  // namespace

__attribute__((noinline)) void ReportGuardedFailure() noexcept {
  if (CaughtFailureEndsRun()) ReportFailureAndExit();
  if (const std::string picture = CaughtPicture(); !picture.empty()) {
    ShowBox(Window().Main, PictureFailureText(ListedPictureName(picture), CaughtPictureProblem(), false), kPictureCaption,
            MB_OK | MB_ICONWARNING);
    return;
  }
  const std::wstring text = CaughtFailureText(__builtin_return_address(0));
  ShowBox(Window().Main, text, kReportCaption, MB_OK | MB_ICONSTOP);
}
