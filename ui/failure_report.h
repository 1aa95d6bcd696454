// The reports of failures that the runs show: the last-resort report that
// ends the run, the report after which the run goes on, and the one guard
// of the program's block and of every window and dialog procedure.
#pragma once

#include <windows.h>

#include <string>
#include <type_traits>

#include "core/platform/failure.h"

// The last-resort report of a failure: a task-modal stop box without
// owner, then the process ends with exit code 1.
[[noreturn]] void ReportFailureAndExit(const Failure& failure) noexcept;

// The report's box for a failure where the run goes on after it (a
// picture that could not be shown, the next one tried): owned by owner
// while that is a window (the main window), else the last-resort report's
// task-modal box. Returns when the user has closed it.
void ReportFailureAndGoOn(HWND owner, const Failure& failure) noexcept;

// The report of a failure of the picture shown by name, where the run
// goes on to the next picture: a picture's own failure is a
// warning box "Murivo" that names the picture and why it cannot be shown,
// and asks whether to take it off the list (Yes, No); any other failure is
// the box of ReportFailureAndGoOn. Owned as that one is. True when the
// user answered Yes.
bool ReportPictureFailureAndAsk(HWND owner, const std::wstring& name, const Failure& failure) noexcept;

// Whether a failure ends the run: outside the window run (mainWindow null
// or gone), or when it left calls the run cannot go on without (the
// settings file read at start-up and the save at closing, where going on
// would show a window without the user's list or lose it unsaved: those
// run through EndingTheRun).
bool FailureEndsRun(HWND mainWindow, const Failure& failure) noexcept;

// The guard's end of a failure. In the window run a failed command or
// paint must not close the editor with the user's unsaved list: the
// report's text is shown in a stop box owned by the main window, and this
// returns; a picture's own failure that names its picture is told as the
// picture's, in a warning box without a question (the editor has its own
// command to take a picture off the list). Otherwise the last-resort
// report ends the run.
void ReportGuardedFailure(HWND mainWindow, const Failure& failure) noexcept;

// The program's block and every window and dialog procedure run their
// body through this: exceptions cannot unwind through the system's frames
// that called the procedure. mainWindow owns the report's box (null
// outside the window run). After a failure that does not end the run, the
// procedure gives the neutral result (0, FALSE) and the window goes on as
// the user left it.
template <class F>
auto Guarded(HWND mainWindow, F&& body) noexcept -> decltype(body()) {
  using Result = decltype(body());
  if constexpr (std::is_void_v<Result>) {
    if (const std::optional<Failure> failure = FailureOf(body)) ReportGuardedFailure(mainWindow, *failure);
  } else {
    Result result{};
    if (const std::optional<Failure> failure = FailureOf([&] { result = body(); })) {
      ReportGuardedFailure(mainWindow, *failure);
      return Result();
    }
    return result;
  }
}
