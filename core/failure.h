// Failures travel as Failure exceptions, thrown where a platform call fails,
// and end in the last-resort report: one box, then exit code 1.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

class Failure : public std::exception {
 public:
  Failure(std::string kind, std::string message, const void* address)
      : kind_(std::move(kind)), message_(std::move(message)), address_(address) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  // The code address where the failure arose.
  const void* Address() const { return address_; }

 private:
  std::string kind_;
  std::string message_;
  const void* address_;
};

// The message of a failed file operation, by its system error code.
std::string FileErrorMessage(DWORD code);

// Each throws with the address of its caller as the failure's address.
[[noreturn]] void ThrowFileError(DWORD code);
[[noreturn]] void ThrowLastFileError();  // GetLastError() of the failed call
[[noreturn]] void ThrowFailure(const char* kind, std::string message);

// "Exception %s in module %s at %p.\n%s%s", with the full-stop rule.
std::string FormatFailureReport(const std::string& kind, const std::string& module,
                                const void* address, const std::string& message);

// The last-resort report of the exception being handled: a task-modal stop
// box without owner, then the process ends with exit code 1.
[[noreturn]] void ReportFailureAndExit() noexcept;

// Every window and dialog procedure runs its body through this: exceptions
// cannot unwind through the system's frames that called the procedure.
template <class F>
auto Guarded(F&& body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    ReportFailureAndExit();
  }
}
