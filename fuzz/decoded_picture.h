// What every decoder's fuzz target checks: any bytes loaded, and decoded
// where the header's picture is of at most 4 megapixels (a larger one
// is refused or allocated by the decode's bound, which the unit tests
// meet); the form is the header's size, the rows are exactly the form's,
// and a refusal is the picture's own failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/pictures/picture_source.h"
#include "core/platform/failure.h"
#include "fuzz/checked_rows.h"
#include "fuzz/must_hold.h"

inline constexpr uint64_t FuzzedPixels = 4u << 20;
// A desktop colour, as GetSysColor gives it.
inline constexpr uint32_t FuzzedBackground = 0x00336699;

// The failure of a decode that a picture may end in: its own, or out of
// memory.
inline void MustBePicturesOwn(const Failure& failure) {
  MustHold(failure.OfPicture() || failure.Kind() == FailureKind::OutOfMemory,
           "a picture's decode fails with the picture's own failure");
}

// Image: PngImage, GifImage or WebpImage.
template <class Image>
void DecodeChecked(const uint8_t* data, size_t size) {
  Image image;
  try {
    image.Load(std::make_unique<HeldPictureSource>(data, size));
  } catch (const Failure& failure) {
    MustBePicturesOwn(failure);
    return;
  }
  MustHold(image.Width() >= 0 && image.Height() >= 0, "a header's size is not negative");
  if (uint64_t{static_cast<uint32_t>(image.Width())} * static_cast<uint32_t>(image.Height()) > FuzzedPixels) return;
  try {
    image.StartDecode(24, FuzzedBackground);
    const PictureForm& form = image.Form();
    MustHold(form.bitsPerPixel == 24, "the rows are 24 bits");
    MustHold(image.Width() == 0 || (form.width == image.Width() && form.height == image.Height()),
             "the form is the size the header states");
    CheckedRows rows(form, false);
    image.FinishDecode(rows);
    MustHold(rows.Whole(), "every row of the form comes");
  } catch (const Failure& failure) {
    MustBePicturesOwn(failure);
  }
}
