#include "core/pictures/bitmap_check.h"

#include <windows.h>

#include <cstdint>

#include "core/platform/failure.h"
#include "core/platform/path_names.h"
#include "core/platform/win_handles.h"

namespace {

static_assert(BitmapHeadersBytes == sizeof(BITMAPFILEHEADER) + sizeof(BITMAPV5HEADER));

[[noreturn]] void CannotOpen(const std::string& path) {
  ThrowPictureFailure(FailureKind::FOpenError, "Cannot open file " + path, PictureProblem::CannotOpen);
}

}  // namespace

PictureSize CheckBitmapFile(const std::string& path) {
  if (path::IsDeviceName(path)) CannotOpen(path);
  // A folder does not open without backup semantics; anything else that
  // opens but is no disk file (a pipe) is no picture either.
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) CannotOpen(path);
  BY_HANDLE_FILE_INFORMATION entry = {};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.Get(), &entry) ||
      (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    CannotOpen(path);
  const uint64_t fileSize = static_cast<uint64_t>(entry.nFileSizeHigh) << 32 | entry.nFileSizeLow;
  unsigned char bytes[BitmapHeadersBytes] = {};
  DWORD got = 0;
  if (!ReadFile(file.Get(), bytes, sizeof bytes, &got, nullptr)) ThrowPictureFileError();
  return CheckBitmapHeaders(bytes, got, fileSize);
}
