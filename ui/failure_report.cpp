#include "ui/failure_report.h"

#include "ui/window_text.h"

namespace {
const char kReportCaption[] = "Application Error";
const char kPictureCaption[] = "Murivo";

bool IsMainWindow(HWND window) { return window && IsWindow(window); }
}  // namespace

void ReportFailureAndExit(const Failure& failure) noexcept {
  ShowBox(nullptr, FailureText(failure), kReportCaption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  ExitProcess(1);
}

void ReportFailureAndGoOn(HWND owner, const Failure& failure) noexcept {
  const std::wstring text = FailureText(failure);
  if (IsMainWindow(owner))
    ShowBox(owner, text, kReportCaption, MB_OK | MB_ICONSTOP);
  else
    ShowBox(nullptr, text, kReportCaption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

bool ReportPictureFailureAndAsk(HWND owner, const std::wstring& name, const Failure& failure) noexcept {
  if (!failure.OfPicture()) {
    ReportFailureAndGoOn(owner, failure);
    return false;
  }
  const std::wstring text = PictureFailureText(name, failure, true);
  const UINT style = MB_YESNO | MB_ICONWARNING;
  const HWND shownBy = IsMainWindow(owner) ? owner : nullptr;
  return ShowBox(shownBy, text, kPictureCaption, shownBy ? style : style | MB_TASKMODAL) == IDYES;
}

bool FailureEndsRun(HWND mainWindow, const Failure& failure) noexcept {
  // A main window that is already gone has nothing left to go on with.
  return failure.EndsRun() || !IsMainWindow(mainWindow);
}

void ReportGuardedFailure(HWND mainWindow, const Failure& failure) noexcept {
  if (FailureEndsRun(mainWindow, failure)) ReportFailureAndExit(failure);
  // A picture's own failure whose picture no caller named is reported as
  // any other.
  if (failure.OfPicture() && !failure.Picture().empty()) {
    ShowBox(mainWindow, PictureFailureText(failure.Picture(), failure, false), kPictureCaption,
            MB_OK | MB_ICONWARNING);
    return;
  }
  ShowBox(mainWindow, FailureText(failure), kReportCaption, MB_OK | MB_ICONSTOP);
}
