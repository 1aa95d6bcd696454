// The platform's part of reading a photo's orientation: the file's start,
// read for ExifOrientationOf (core/pictures/exif_reader.cpp).
#include "core/pictures/exif_orientation.h"

#include <windows.h>

#include <vector>

#include "core/platform/win_handles.h"

int ExifOrientationOfFile(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return OrientationUpright;
  std::vector<uint8_t> bytes(ExifSearchBytes);
  size_t got = 0;
  while (got < bytes.size()) {
    DWORD n = 0;
    if (!ReadFile(file.Get(), bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n, nullptr) || n == 0)
      break;
    got += n;
  }
  return ExifOrientationOf(bytes.data(), got);
}
