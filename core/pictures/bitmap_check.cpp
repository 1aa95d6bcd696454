#include "core/pictures/bitmap_check.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "core/platform/failure.h"
#include "core/pictures/decoding.h"
#include "core/platform/path_names.h"
#include "core/pictures/format.h"
#include "core/platform/win_handles.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;  // BITMAPCOREHEADER
constexpr uint32_t kLongestInfoHeader = sizeof(BITMAPV5HEADER);

[[noreturn]] void CannotOpen(const std::string& path) {
  ThrowPictureFailure(FailureKind::FOpenError, "Cannot open file " + path, PictureProblem::CannotOpen);
}

// A file that is no bitmap the system shows, and why.
[[noreturn]] void NoBitmap(PictureProblem problem) { ThrowNoPicture(problem); }
// A form of bitmap the system's wallpaper does not take.
[[noreturn]] void OtherForm() { NoBitmap(PictureProblem::UnsupportedFormat); }
// Headers that contradict themselves or the file's length.
[[noreturn]] void Damaged() { NoBitmap(PictureProblem::Damaged); }

uint32_t Field16(const unsigned char* at) { return at[0] | at[1] << 8; }
uint32_t Field32(const unsigned char* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The information header sizes the system reads: the core header, the
// information header and its versions 2 to 5.
bool KnownHeaderSize(uint32_t size) {
  return size == kCoreHeaderBytes || size == sizeof(BITMAPINFOHEADER) || size == 52 || size == 56 ||
         size == sizeof(BITMAPV4HEADER) || size == sizeof(BITMAPV5HEADER);
}

// The headers' claims against the file's length; the picture's size.
PictureSize CheckHeaders(const unsigned char* bytes, uint64_t got, uint64_t fileSize) {
  // A picture of another kind under a bitmap's name is one the program
  // cannot show as a bitmap; a file of no kind is no picture; a bitmap
  // that ends in its headers is cut short.
  if (got < 2 || bytes[0] != 'B' || bytes[1] != 'M')
    NoBitmap(PictureFormatOf(bytes, static_cast<size_t>(got)) != PictureFormat::Unknown ? PictureProblem::UnsupportedFormat
                                                                                       : PictureProblem::NotAPicture);
  if (got < kFileHeaderBytes + 4) Damaged();
  const uint64_t pixelsAt = Field32(bytes + 10);
  const unsigned char* info = bytes + kFileHeaderBytes;
  const uint32_t headerSize = Field32(info);
  if (!KnownHeaderSize(headerSize)) OtherForm();
  if (got < kFileHeaderBytes + headerSize) Damaged();
  const bool core = headerSize == kCoreHeaderBytes;
  const int64_t width = core ? int64_t{Field16(info + 4)} : int64_t{static_cast<int32_t>(Field32(info + 4))};
  const int64_t signedHeight = core ? int64_t{Field16(info + 6)} : int64_t{static_cast<int32_t>(Field32(info + 8))};
  const uint32_t planes = Field16(info + (core ? 8 : 12)), bits = Field16(info + (core ? 10 : 14));
  const uint32_t compression = core ? BI_RGB : Field32(info + 16);
  const uint32_t imageBytes = core ? 0 : Field32(info + 20), coloursUsed = core ? 0 : Field32(info + 32);
  // Rows from the top: only for pixels stored as they are.
  const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (signedHeight < 0 && compression != BI_RGB && compression != BI_BITFIELDS) OtherForm();
  if (planes != 1 || width < 1 || height < 1) Damaged();
  if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) NoBitmap(PictureProblem::TooLarge);
  const uint64_t trueColourBytes = (static_cast<uint64_t>(width) * 24 + 31) / 32 * 4 * static_cast<uint64_t>(height);
  if (trueColourBytes > MaxPictureDecodeMemory) NoBitmap(PictureProblem::TooLarge);

  switch (compression) {
    case BI_RGB:
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) OtherForm();
      break;
    case BI_RLE8:
      if (bits != 8) OtherForm();
      break;
    case BI_RLE4:
      if (bits != 4) OtherForm();
      break;
    case BI_BITFIELDS:
      if (bits != 16 && bits != 32) OtherForm();
      break;
    default:
      OtherForm();
  }
  // The colour masks follow an information header of 40 bytes; the later
  // versions hold them.
  const uint64_t masks = compression == BI_BITFIELDS && headerSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
  uint64_t colours = 0;
  if (bits <= 8) colours = coloursUsed != 0 && coloursUsed < (1u << bits) ? coloursUsed : 1u << bits;
  const uint64_t headersEnd = kFileHeaderBytes + headerSize + masks;
  if (pixelsAt < headersEnd || headersEnd + colours * (core ? 3 : 4) > fileSize) Damaged();
  // Compressed pixels are as long as the header says; stored ones fill
  // their rows, each padded to four bytes.
  const bool compressed = compression == BI_RLE8 || compression == BI_RLE4;
  if (compressed && imageBytes == 0) Damaged();
  const uint64_t pixelBytes = compressed ? imageBytes
                                         : (static_cast<uint64_t>(width) * bits + 31) / 32 * 4 *
                                               static_cast<uint64_t>(height);
  if (pixelsAt + pixelBytes > fileSize) Damaged();
  return {static_cast<int>(width), static_cast<int>(height)};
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
  unsigned char bytes[kFileHeaderBytes + kLongestInfoHeader] = {};
  DWORD got = 0;
  if (!ReadFile(file.Get(), bytes, sizeof bytes, &got, nullptr)) ThrowPictureFileError();
  return CheckHeaders(bytes, got, fileSize);
}
