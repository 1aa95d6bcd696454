#include "ui/failure_report.h"

#include <utility>

#include "core/failure.h"
#include "core/rotation_state.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {
const char kReportCaption[] = "Application Error";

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

FailureEndsRun::~FailureEndsRun() {
  if (std::uncaught_exceptions() > inFlight_) failureEndsRun = true;
}

bool CaughtFailureEndsRun() noexcept {
  const bool marked = std::exchange(failureEndsRun, false);
  // A main window that is already gone has nothing left to go on with.
  return marked || !IsMainWindow(Window().Main);
}

__attribute__((noinline)) void ReportGuardedFailure() noexcept {
  if (CaughtFailureEndsRun()) ReportFailureAndExit();
  const std::wstring text = CaughtFailureText(__builtin_return_address(0));
  ShowBox(Window().Main, text, kReportCaption, MB_OK | MB_ICONSTOP);
}
