#include "core/pictures/decoding.h"

#include "core/platform/failure.h"

uint64_t TrueColourBytes(uint64_t width, uint64_t height) { return (width * 24 + 31) / 32 * 4 * height; }

FailureKind PictureFailureKind(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png: return FailureKind::Png;
    case PictureFormat::Gif: return FailureKind::Gif;
    case PictureFormat::Webp: return FailureKind::Webp;
    case PictureFormat::Jpeg: return FailureKind::Jpeg;
    // Bitmaps, and the formats the system's decoders show.
    default: break;
  }
  return FailureKind::InvalidGraphic;
}

void ThrowPictureError(PictureFormat format, const std::string& what, PictureProblem problem) {
  const std::string name = format == PictureFormat::Unknown ? "Picture" : PictureFormatName(format);
  ThrowPictureFailure(PictureFailureKind(format), name + " error: " + what, problem);
}

void BlendRowOver(const uint8_t* bgra, uint8_t* bgr, int width, COLORREF background) {
  const unsigned blue = GetBValue(background), green = GetGValue(background), red = GetRValue(background);
  for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
    const unsigned alpha = bgra[3];
    bgr[0] = BlendOver(bgra[0], alpha, blue);
    bgr[1] = BlendOver(bgra[1], alpha, green);
    bgr[2] = BlendOver(bgra[2], alpha, red);
  }
}

void FillRow(uint8_t* bgr, int width, COLORREF background) {
  for (int x = 0; x < width; ++x, bgr += 3) {
    bgr[0] = GetBValue(background);
    bgr[1] = GetGValue(background);
    bgr[2] = GetRValue(background);
  }
}

FileHandle OpenPictureFile(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) ThrowPictureFailure(FailureKind::FOpenError, "Cannot open file " + path, PictureProblem::CannotOpen);
  return file;
}

void RewindPictureFile(HANDLE file) {
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) ThrowPictureFileError();
}

long ReadPictureBytes(HANDLE file, void* into, size_t count) {
  DWORD got = 0;
  if (!ReadFile(file, into, static_cast<DWORD>(count), &got, nullptr)) return -1;
  return static_cast<long>(got);
}
