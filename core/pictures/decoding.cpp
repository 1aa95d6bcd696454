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

namespace {
// The channels of a COLORREF.
unsigned BlueOf(uint32_t colour) { return colour >> 16 & 0xff; }
unsigned GreenOf(uint32_t colour) { return colour >> 8 & 0xff; }
unsigned RedOf(uint32_t colour) { return colour & 0xff; }
}  // namespace

void BlendRowOver(const uint8_t* bgra, uint8_t* bgr, int width, uint32_t background) {
  const unsigned blue = BlueOf(background), green = GreenOf(background), red = RedOf(background);
  for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
    const unsigned alpha = bgra[3];
    bgr[0] = BlendOver(bgra[0], alpha, blue);
    bgr[1] = BlendOver(bgra[1], alpha, green);
    bgr[2] = BlendOver(bgra[2], alpha, red);
  }
}

void FillRow(uint8_t* bgr, int width, uint32_t background) {
  for (int x = 0; x < width; ++x, bgr += 3) {
    bgr[0] = static_cast<uint8_t>(BlueOf(background));
    bgr[1] = static_cast<uint8_t>(GreenOf(background));
    bgr[2] = static_cast<uint8_t>(RedOf(background));
  }
}
