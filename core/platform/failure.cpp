#include "core/platform/failure.h"

#include <cstdio>
#include <utility>

namespace {
// The system's error codes that have messages of their own
// (ERROR_FILE_NOT_FOUND and on), and the one of data that make no sense.
constexpr unsigned long kFileNotFound = 2, kPathNotFound = 3, kTooManyOpenFiles = 4, kAccessDenied = 5;
constexpr unsigned long kInvalidData = 13;
}  // namespace

std::string FileErrorMessage(unsigned long code) {
  switch (code) {
    case kFileNotFound: return "File not found";
    case kPathNotFound: return "Invalid filename";
    case kTooManyOpenFiles: return "Too many open files";
    case kAccessDenied: return "File access denied";
    // What a write that comes up short reports. The system's own full-disk
    // codes (112, 39) are other codes: "I/O error %d".
    case 101: return "Disk full";
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "I/O error %lu", code);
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

__attribute__((noinline)) void ThrowFileError(unsigned long code) {
  throw Failure(FailureKind::FileError, FileErrorMessage(code), __builtin_return_address(0));
}

__attribute__((noinline)) void ThrowNoPicture(PictureProblem problem) {
  throw Failure(FailureKind::FileError, FileErrorMessage(kInvalidData), __builtin_return_address(0), problem);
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
