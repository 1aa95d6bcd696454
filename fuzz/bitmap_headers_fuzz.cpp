// The bitmap header check: any bytes as a file's start, read within the
// headers' bytes; a bitmap it passes is of a size the decoders take, its
// stored pixels lie within the file, and more bytes after the file's end
// change nothing of the verdict. A refusal is a picture's own failure.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pictures/bitmap_check.h"
#include "core/pictures/decode_bounds.h"
#include "core/platform/failure.h"
#include "fuzz/must_hold.h"

namespace {

uint32_t Field16(const uint8_t* at) { return at[0] | at[1] << 8; }
uint32_t Field32(const uint8_t* at) { return Field16(at) | Field16(at + 2) << 16; }

// The verdict, or nothing for a refusal (which must be the picture's own).
bool Passes(const std::vector<uint8_t>& headers, uint64_t fileSize, PictureSize& size) {
  try {
    size = CheckBitmapHeaders(headers.data(), headers.size(), fileSize);
    return true;
  } catch (const Failure& failure) {
    MustHold(failure.OfPicture(), "a refused bitmap is the picture's own failure");
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // What CheckBitmapFile reads of a file, held exactly.
  const std::vector<uint8_t> headers(data, data + std::min(size, BitmapHeadersBytes));
  PictureSize picture;
  if (!Passes(headers, size, picture)) return 0;
  MustHold(picture.width >= 1 && picture.width <= MaxPictureSide && picture.height >= 1 &&
               picture.height <= MaxPictureSide,
           "a passed bitmap's sides are 1 to 65500");
  const uint64_t trueColour = (uint64_t{static_cast<uint32_t>(picture.width)} * 24 + 31) / 32 * 4 *
                              static_cast<uint64_t>(picture.height);
  MustHold(trueColour <= MaxPictureDecodeMemory, "a passed bitmap stays within the decode's memory bound");
  // Pixels stored as they are, in an information header: every row within
  // the file, where the headers say they begin.
  const uint32_t headerSize = Field32(data + 14);
  if (headerSize >= 40 && Field32(data + 30) == 0) {
    const uint64_t rowBytes = (uint64_t{static_cast<uint32_t>(picture.width)} * Field16(data + 28) + 31) / 32 * 4;
    MustHold(Field32(data + 10) + rowBytes * static_cast<uint64_t>(picture.height) <= size,
             "a passed bitmap's rows lie within the file");
  }
  PictureSize longer;
  MustHold(Passes(headers, uint64_t{size} * 2 + 4096, longer) && longer.width == picture.width &&
               longer.height == picture.height,
           "a longer file passes with the same size");
  return 0;
}
