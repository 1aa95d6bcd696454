// The reports of failures that the runs show: the last-resort report that
// ends the run, the report after which the run goes on, and the one guard
// of every window and dialog procedure.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// The last-resort report of the exception being handled: a task-modal stop
// box without owner, then the process ends with exit code 1.
[[noreturn]] void ReportFailureAndExit() noexcept;

// The report's box for the exception being handled, where the run goes on
// after it (a picture that could not be shown, the next one tried): owned
// by owner while that is a window (the main window), else the last-resort
// report's task-modal box. Returns when the user has closed it.
void ReportFailureAndGoOn(HWND owner) noexcept;

// The report of the failure being handled of the picture shown by name,
// where the run goes on to the next picture: a picture's
// own failure is a warning box "Murivo" that names the picture and why it
// cannot be shown, and asks whether to take it off the list (Yes, No);
// any other failure is the box of ReportFailureAndGoOn. Owned as that one
// is. True when the user answered Yes.
bool ReportPictureFailureAndAsk(HWND owner, const std::wstring& name) noexcept;

// Marks the calls whose failure ends the run even in the window run: the
// settings file read at start-up and the save at closing, where going on
// would show a window without the user's list or lose it unsaved. A
// failure that leaves such a scope is reported by the last resort.
class FailureEndsRun {
 public:
  FailureEndsRun() noexcept : inFlight_(std::uncaught_exceptions()) {}
  ~FailureEndsRun();
  FailureEndsRun(const FailureEndsRun&) = delete;
  FailureEndsRun& operator=(const FailureEndsRun&) = delete;

 private:
  int inFlight_;
};

// Whether the failure being handled ends the run: outside the window run
// (no main window), or when it left a FailureEndsRun scope. Each caught
// failure is judged once: the scope's mark is taken by this call.
bool CaughtFailureEndsRun() noexcept;

// The guard's end of the exception being handled. In the window run a
// failed command or paint must not close the editor with the user's
// unsaved list: the report's text is shown in a stop box owned by the main
// window, and this returns; a picture's own failure that names its
// picture is told as the picture's, in a warning box without a question
// (the editor has its own command to take a picture off the list).
// Otherwise the last-resort report ends the run.
void ReportGuardedFailure() noexcept;

// Every window and dialog procedure runs its body through this: exceptions
// cannot unwind through the system's frames that called the procedure.
// After a failure that does not end the run, the procedure gives the
// neutral result (0, FALSE) and the window goes on as the user left it.
template <class F>
auto Guarded(F&& body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    ReportGuardedFailure();
  }
  return decltype(body())();
}
