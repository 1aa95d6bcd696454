// Failures travel as Failure exceptions, thrown where a platform call fails,
// and end in the last-resort report: one box, then exit code 1.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// What went wrong, as the report names it (FailureKindName).
enum class FailureKind {
  FileError,       // a file operation failed: the message is the system code's
  FOpenError,      // a picture's file cannot be opened
  FCreateError,    // the wallpaper file cannot be created
  Jpeg,            // libjpeg refused the picture
  OutOfMemory,
  OutOfResources,  // the system has no bitmap or device context to give
  Other,           // no failure of the program's own
};

// The kind's name in the report: "EFileError", "EFOpenError",
// "EFCreateError", "EJPEG", "EOutOfMemory",
// "EOutOfResources"; "Exception" for Other.
std::string FailureKindName(FailureKind kind);

// The message is held as the system gives texts to the program, in its
// ANSI code page: the fixed messages are ASCII, and a file's failure
// carries the file's path.
class Failure : public std::exception {
 public:
  Failure(FailureKind kind, std::string message, const void* address, bool ofPicture = false)
      : kind_(kind), message_(std::move(message)), address_(address), ofPicture_(ofPicture) {}
  const char* what() const noexcept override { return message_.c_str(); }
  FailureKind Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  // The code address where the failure arose.
  const void* Address() const { return address_; }
  // The failure is the picture's own (its file could not be opened or
  // read), not the wallpaper file's: the other pictures may still show.
  bool OfPicture() const { return ofPicture_; }

 private:
  FailureKind kind_;
  std::string message_;
  const void* address_;
  bool ofPicture_;
};

// The message of a failed file operation, by its system error code.
std::string FileErrorMessage(DWORD code);

// Each throws with the address of its caller as the failure's address.
[[noreturn]] void ThrowFileError(DWORD code);
[[noreturn]] void ThrowLastFileError();  // GetLastError() of the failed call
[[noreturn]] void ThrowFailure(FailureKind kind, std::string message);
// A failed read of a picture's own file, by GetLastError(): reported as
// any file error, and marked as the picture's.
[[noreturn]] void ThrowPictureFileError();

// "Exception %s in module %s at %p.\n%s%s", with the full-stop rule, as it
// is shown: the report's own words are the program's text, the module's
// file name and the message are the system's, each converted by its own
// code page.
std::wstring FormatFailureReport(FailureKind kind, const std::string& module,
                                 const void* address, const std::string& message);

// The last-resort report of the exception being handled: a task-modal stop
// box without owner, then the process ends with exit code 1.
[[noreturn]] void ReportFailureAndExit() noexcept;

// The report's box for the exception being handled, where the run goes on
// after it (a picture that could not be shown, the next one tried): owned
// by the main window while there is one, else the last-resort report's
// task-modal box. Returns when the user has closed it.
void ReportFailureAndGoOn() noexcept;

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
// window, and this returns. Otherwise the last-resort report ends the run.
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
