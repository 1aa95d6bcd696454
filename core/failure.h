// Failures travel as Failure exceptions, thrown where a platform call fails,
// and end in the report the run above the core shows (ui/failure_report.h).
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

// What went wrong, as the report names it (FailureKindName).
enum class FailureKind {
  FileError,       // a file operation failed: the message is the system code's
  FOpenError,      // a picture's file cannot be opened
  FCreateError,    // the wallpaper file cannot be created
  Jpeg,            // libjpeg refused the picture
  Png,             // libpng refused the picture
  Gif,             // giflib refused the picture
  Webp,            // libwebp refused the picture
  InvalidGraphic,  // the file holds no picture of a format the program reads
  OutOfMemory,
  OutOfResources,  // the system has no bitmap or device context to give
  Other,           // no failure of the program's own
};

// The kind's name in the report: "EFileError", "EFOpenError",
// "EFCreateError", "EJPEG", "EPNG", "EGIF", "EWEBP", "EInvalidGraphic",
// "EOutOfMemory", "EOutOfResources"; "Exception" for Other.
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

// The report's text for the exception being handled: a Failure's kind,
// message and address; any other exception as "Exception" with its text,
// at here.
std::wstring CaughtFailureText(const void* here) noexcept;

// What a run hands in to report the failure being handled (called inside
// its catch) before the run goes on; it returns when the user has seen it.
using FailureReport = std::function<void()>;
