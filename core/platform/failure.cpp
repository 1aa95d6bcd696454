#include "core/platform/failure.h"

#include <cstdio>
#include <utility>

#include "core/platform/display_text.h"
#include "core/platform/module_path.h"
#include "core/platform/plain_text.h"

std::string FileErrorMessage(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return "File not found";
    case ERROR_PATH_NOT_FOUND: return "Invalid filename";
    case ERROR_TOO_MANY_OPEN_FILES: return "Too many open files";
    case ERROR_ACCESS_DENIED: return "File access denied";
    // What a write that comes up short reports. The system's own full-disk
    // codes (112, 39) are other codes: "I/O error %d".
    case 101: return "Disk full";
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "I/O error %lu", static_cast<unsigned long>(code));
      return text;
    }
  }
}

std::string FailureKindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::FileError: return "EFileError";
    case FailureKind::FOpenError: return "EFOpenError";
    case FailureKind::FCreateError: return "EFCreateError";
    case FailureKind::Jpeg: return "EJPEG";
    case FailureKind::Png: return "EPNG";
    case FailureKind::Gif: return "EGIF";
    case FailureKind::Webp: return "EWEBP";
    case FailureKind::InvalidGraphic: return "EInvalidGraphic";
    case FailureKind::OutOfMemory: return "EOutOfMemory";
    case FailureKind::OutOfResources: return "EOutOfResources";
    case FailureKind::Other: break;
  }
  return "Exception";
}

__attribute__((noinline)) void ThrowFileError(DWORD code) {
  throw Failure(FailureKind::FileError, FileErrorMessage(code), __builtin_return_address(0));
}

__attribute__((noinline)) void ThrowLastFileError() {
  DWORD code = GetLastError();
  throw Failure(FailureKind::FileError, FileErrorMessage(code), __builtin_return_address(0));
}

__attribute__((noinline)) void ThrowPictureFileError() {
  DWORD code = GetLastError();
  throw Failure(FailureKind::FileError, FileErrorMessage(code), __builtin_return_address(0),
                PictureProblem::CannotOpen);
}

__attribute__((noinline)) void ThrowNoPicture(PictureProblem problem) {
  throw Failure(FailureKind::FileError, FileErrorMessage(ERROR_INVALID_DATA), __builtin_return_address(0), problem);
}

__attribute__((noinline)) void ThrowPictureFailure(FailureKind kind, std::string message, PictureProblem problem) {
  throw Failure(kind, std::move(message), __builtin_return_address(0), problem);
}

__attribute__((noinline)) void ThrowSystemFormatFailure(FailureKind kind, std::string message, PictureProblem problem,
                                                         std::string format, std::string extension) {
  Failure failure(kind, std::move(message), __builtin_return_address(0), problem);
  failure.NameFormat(std::move(format), std::move(extension));
  throw failure;
}

__attribute__((noinline)) void ThrowFailure(FailureKind kind, std::string message) {
  throw Failure(kind, std::move(message), __builtin_return_address(0));
}

__attribute__((noinline)) void ThrowOutOfMemory() {
  throw Failure(FailureKind::OutOfMemory, "Out of memory", __builtin_return_address(0));
}

__attribute__((noinline)) void ThrowForeignFailure(const char* text) {
  throw Failure(FailureKind::Other, text, __builtin_return_address(0));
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

std::string ActivityLine(FailureActivity activity) {
  switch (activity) {
    case FailureActivity::ReadingList: return "Не удалось прочитать список картинок (MV.ini).";
    case FailureActivity::SavingList: return "Не удалось сохранить список картинок (MV.ini).";
    case FailureActivity::WritingWallpaper: return "Не удалось записать рисунок Wallpaper.bmp.";
    case FailureActivity::None: break;
  }
  return "";
}

std::string PictureReason(const Failure& failure) {
  switch (failure.Problem()) {
    case PictureProblem::Damaged: return "Файл повреждён или записан не до конца.";
    case PictureProblem::NotAPicture: return "Файл не является картинкой.";
    case PictureProblem::UnsupportedFormat:
      if (failure.Format().empty()) return "Программа не умеет показывать картинки такого формата.";
      if (failure.FormatExtension().empty())
        return "Это картинка формата " + failure.Format() + ", а в Windows нет кодека для этого формата.";
      return "Это картинка формата " + failure.Format() + ": Windows покажет её, если установить «" +
             failure.FormatExtension() + "» из Microsoft Store.";
    case PictureProblem::TooLarge: return "Картинка слишком велика.";
    case PictureProblem::CannotOpen: return "Файл не удаётся открыть.";
    case PictureProblem::None: break;
  }
  return "";
}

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
