// The JPEG decoder, libjpeg to the row sink (the palette of a palette
// screen, four inks, the Exif orientation's turn): any bytes as a file,
// decoded for a true-colour or a palette screen, to a receiver that takes
// rows top row first only or bottom row first too.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/pictures/jpeg_image.h"
#include "fuzz/decoded_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The screen and the receiver, from the length, so that every input
  // keeps its bytes as a file's.
  const int screenBits = size & 1 ? 8 : 24;
  const bool bottomUp = size & 2;
  JpegImage jpeg;
  try {
    jpeg.Load(std::make_unique<HeldPictureSource>(data, size));
    MustHold(jpeg.Orientation() >= 1 && jpeg.Orientation() <= 8, "an orientation of 1 to 8");
    jpeg.StartDecode(screenBits);
    const PictureForm& form = jpeg.Form();
    MustHold(form.bitsPerPixel == 24 || form.bitsPerPixel == 8, "the rows are 24 or 8 bits");
    MustHold(form.bitsPerPixel == 24 || form.palette.size() <= JpegImage::MaxPaletteColours,
             "a palette of at most 236 colours");
    if (uint64_t{static_cast<uint32_t>(form.width)} * static_cast<uint32_t>(form.height) > FuzzedPixels) return 0;
    CheckedRows rows(form, bottomUp);
    jpeg.FinishDecode(rows);
    MustHold(rows.Whole(), "every row of the form comes");
  } catch (const Failure& failure) {
    MustBePicturesOwn(failure);
  }
  return 0;
}
