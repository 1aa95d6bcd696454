// The platform's part of telling a picture's format: the file's first
// bytes, read for PictureFormatOf (core/pictures/format.cpp).
#include "core/pictures/format.h"

#include <windows.h>

#include "core/platform/failure.h"
#include "core/platform/win_handles.h"

PictureFormat PictureFormatOfFile(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) ThrowPictureFailure(FailureKind::FOpenError, "Cannot open file " + path, PictureProblem::CannotOpen);
  uint8_t bytes[PictureSignatureBytes];
  DWORD got = 0;
  // One read: a file system gives a file's first bytes whole, fewer only
  // where the file is shorter.
  if (!ReadFile(file.Get(), bytes, sizeof bytes, &got, nullptr)) ThrowPictureFileError();
  return PictureFormatOf(bytes, got);
}
