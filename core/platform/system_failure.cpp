// The failures as the system gives and shows them: the last error of a
// failed call, the module an address lies in, the texts of the reports.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "core/platform/module_path.h"
#include "core/platform/plain_text.h"

__attribute__((noinline)) void ThrowLastFileError() {
  DWORD code = GetLastError();
  throw Failure(FailureKind::FileError, FileErrorMessage(code), __builtin_return_address(0));
}

__attribute__((noinline)) void ThrowPictureFileError() {
  DWORD code = GetLastError();
  throw Failure(FailureKind::FileError, FileErrorMessage(code), __builtin_return_address(0),
                PictureProblem::CannotOpen);
}

std::wstring FormatFailureReport(FailureKind kind, const std::string& module,
                                 const void* address, const std::string& message) {
  char where[16];
  std::snprintf(where, sizeof where, "%08lX",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
  std::wstring text = ProgramText("Exception " + FailureKindName(kind) + " in module ") + PathText(module) +
                      ProgramText(std::string(" at ") + where + ".\n") + PathText(message);
  if (!message.empty() && message.back() != '.') text += L'.';
  return text;
}

namespace {
// The file name, without folder, of the module holding the address.
std::string ModuleNameAt(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module))
    module = nullptr;
  std::string path = ModulePath(module);
  return path.substr(static_cast<size_t>(text::LastPos(path, '\\')));
}
}  // namespace

std::wstring PictureFailureText(const std::wstring& name, const Failure& failure, bool ask) {
  std::wstring text = ProgramText("Не удаётся показать картинку:\r") + name +
                      ProgramText("\r" + PictureReason(failure));
  if (ask) text += ProgramText("\rУбрать её из списка?");
  return text;
}

std::wstring FailureText(const Failure& failure) {
  const std::wstring report = FormatFailureReport(failure.Kind(), ModuleNameAt(failure.Address()), failure.Address(),
                                                  failure.Message());
  const std::string line = ActivityLine(failure.Activity());
  return line.empty() ? report : ProgramText(line + "\n") + report;
}
