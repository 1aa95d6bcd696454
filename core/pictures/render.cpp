#include "core/pictures/render.h"

#include <memory>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/pictures/decoder.h"
#include "core/pictures/scaled_rows.h"

namespace {

// The picture decoded whole into picture, which is left as it was on a
// failure.
void DecodeWhole(PictureDecoder& decoder, const DecodeRequest& request, Bitmap& picture) {
  decoder.StartDecode(request);
  const PictureForm& form = decoder.Form();
  Bitmap decoded;
  decoded.Create(form.width, form.height, form.bitsPerPixel, form.palette);
  if (decoded.Empty()) decoder.ThrowNoRoomToHold();
  BitmapRows rows(decoded);
  decoder.FinishDecode(rows);
  picture.Swap(decoded);
}

// On a palette screen the picture is held at its own size and stretched by
// the system: a JPEG picture keeps the quantiser's colours, while a true-
// colour one is averaged to the screen's colours as it is shrunk.
void RenderForPaletteScreen(PictureDecoder& decoder, int width, int height, int screenDepth, COLORREF background,
                            Bitmap& image) {
  Bitmap temporary;
  DecodeWhole(decoder, {screenDepth, background, {}}, temporary);
  const bool keepPalette = temporary.BitsPerPixel() == 8;
  image.Create(width, height, keepPalette ? 8 : 24, keepPalette ? temporary.Palette() : std::vector<PaletteColour>{});
  image.StretchDraw(RECT{0, 0, width, height}, temporary, screenDepth < temporary.BitsPerPixel() ? HALFTONE : COLORONCOLOR);
}

}  // namespace

void RenderPictureForScreen(const std::string& path, PictureFormat format, int width, int height, int screenDepth,
                            COLORREF background, Bitmap& image) {
  // A file that cannot be read or has no header of its format fails
  // before the image is touched.
  const std::unique_ptr<PictureDecoder> decoder = OpenPicture(path, format);
  // Its old content is of no use once a new picture is rendered; dropping
  // it first means one picture at a time beside the decoder's.
  image.Clear();
  if (screenDepth <= 8) {
    RenderForPaletteScreen(*decoder, width, height, screenDepth, background, image);
    return;
  }
  // Decoded at the size shown where the decoder can (a JPEG picture), and
  // averaged down (or spread) to the area row by row: no copy of the
  // picture is held at its own size.
  RenderScaled(*decoder, screenDepth, background, PlacedRect{0, 0, width, height}, {width, height}, image);
}

void RenderScaled(PictureDecoder& decoder, int screenDepth, COLORREF background, const PlacedRect& rect,
                  PictureSize canvas, Bitmap& image) {
  image.Clear();
  decoder.StartDecode({screenDepth, background, {rect.width, rect.height}});
  Bitmap rendered;
  rendered.Create(canvas.width, canvas.height, 24);
  if (rendered.Empty()) return;
  BitmapRows rows(rendered);
  ScaledRows scaled(decoder.Form(), rect, canvas, background, rows);
  decoder.FinishDecode(scaled);
  scaled.Finish();
  image.Swap(rendered);
}

void DecodePicture(const std::string& path, PictureFormat format, int screenDepth, COLORREF background,
                   Bitmap& picture) {
  DecodeWhole(*OpenPicture(path, format), {screenDepth, background, {}}, picture);
}
