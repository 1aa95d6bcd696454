// What the decoders of PNG, GIF and WebP pictures share: their bounds,
// their failures, and the laying of a transparent picture over the
// desktop's colour. Each hands its picture on as 24-bit rows (blue, green,
// red), top row first, through a RowSink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/pictures/decode_bounds.h"
#include "core/platform/failure.h"
#include "core/pictures/format.h"

// The bytes of a decoded 24-bit picture, rows padded to 4 bytes as in the
// DIB section that holds it.
uint64_t TrueColourBytes(uint64_t width, uint64_t height);

// The failure of a picture of that format: its kind (EPNG, EGIF, EWEBP;
// EInvalidGraphic for a file of no known format), its message the
// format's name and what went wrong ("PNG error: CRC error"), and why it
// cannot be shown (the library's errors on the data: damaged).
FailureKind PictureFailureKind(PictureFormat format);
[[noreturn]] void ThrowPictureError(PictureFormat format, const std::string& what,
                                    PictureProblem problem = PictureProblem::Damaged);

// Lays each pixel of a row of blue, green, red and alpha over the
// background (a COLORREF, as GetSysColor gives it: 0x00bbggrr): a pixel
// of alpha a shows a x colour + (255 - a) x background, over 255, rounded to the
// nearest, as ImageMagick flattens a picture.
void BlendRowOver(const uint8_t* bgra, uint8_t* bgr, int width, uint32_t background);
// One channel of it.
inline uint8_t BlendOver(unsigned colour, unsigned alpha, unsigned background) {
  return static_cast<uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

// Fills a 24-bit row with the background.
void FillRow(uint8_t* bgr, int width, uint32_t background);
