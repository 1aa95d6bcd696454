#include "core/pictures/bitmap_check.h"

#include "core/pictures/decode_bounds.h"
#include "core/pictures/format.h"
#include "core/platform/failure.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;   // BITMAPFILEHEADER
constexpr uint32_t kCoreHeaderBytes = 12;   // BITMAPCOREHEADER
constexpr uint32_t kInfoHeaderBytes = 40;   // BITMAPINFOHEADER
constexpr uint32_t kV4HeaderBytes = 108;    // BITMAPV4HEADER
constexpr uint32_t kV5HeaderBytes = 124;    // BITMAPV5HEADER
static_assert(kFileHeaderBytes + kV5HeaderBytes == BitmapHeadersBytes);
// The compressions, as the information header numbers them.
constexpr uint32_t kStored = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;  // BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS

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
  return size == kCoreHeaderBytes || size == kInfoHeaderBytes || size == 52 || size == 56 ||
         size == kV4HeaderBytes || size == kV5HeaderBytes;
}

}  // namespace

PictureSize CheckBitmapHeaders(const uint8_t* bytes, size_t got, uint64_t fileSize) {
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
  const uint32_t compression = core ? kStored : Field32(info + 16);
  const uint32_t imageBytes = core ? 0 : Field32(info + 20), coloursUsed = core ? 0 : Field32(info + 32);
  // Rows from the top: only for pixels stored as they are.
  const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (signedHeight < 0 && compression != kStored && compression != kBitFields) OtherForm();
  if (planes != 1 || width < 1 || height < 1) Damaged();
  if (width > MaxPictureSide || height > MaxPictureSide) NoBitmap(PictureProblem::TooLarge);
  const uint64_t trueColourBytes = (static_cast<uint64_t>(width) * 24 + 31) / 32 * 4 * static_cast<uint64_t>(height);
  if (trueColourBytes > MaxPictureDecodeMemory) NoBitmap(PictureProblem::TooLarge);

  switch (compression) {
    case kStored:
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) OtherForm();
      break;
    case kRle8:
      if (bits != 8) OtherForm();
      break;
    case kRle4:
      if (bits != 4) OtherForm();
      break;
    case kBitFields:
      if (bits != 16 && bits != 32) OtherForm();
      break;
    default:
      OtherForm();
  }
  // The colour masks follow an information header of 40 bytes; the later
  // versions hold them.
  const uint64_t masks = compression == kBitFields && headerSize == kInfoHeaderBytes ? 12 : 0;
  uint64_t colours = 0;
  if (bits <= 8) colours = coloursUsed != 0 && coloursUsed < (1u << bits) ? coloursUsed : 1u << bits;
  const uint64_t headersEnd = kFileHeaderBytes + headerSize + masks;
  if (pixelsAt < headersEnd || headersEnd + colours * (core ? 3 : 4) > fileSize) Damaged();
  // Compressed pixels are as long as the header says; stored ones fill
  // their rows, each padded to four bytes.
  const bool compressed = compression == kRle8 || compression == kRle4;
  if (compressed && imageBytes == 0) Damaged();
  const uint64_t pixelBytes = compressed ? imageBytes
                                         : (static_cast<uint64_t>(width) * bits + 31) / 32 * 4 *
                                               static_cast<uint64_t>(height);
  if (pixelsAt + pixelBytes > fileSize) Damaged();
  return {static_cast<int>(width), static_cast<int>(height)};
}
