#include "core/pictures/render.h"

#include <memory>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/pictures/decoder.h"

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

}  // namespace

void RenderPictureForScreen(const std::string& path, PictureFormat format, int width, int height, int screenDepth,
                            COLORREF background, Bitmap& image) {
  // A file that cannot be read or has no header of its format fails
  // before the image is touched.
  const std::unique_ptr<PictureDecoder> decoder = OpenPicture(path, format);
  // Its old content is of no use once a new picture is rendered; dropping
  // it first means one full-size picture at a time beside the decoder's.
  image.Clear();
  Bitmap temporary;
  DecodeWhole(*decoder, {screenDepth, background, {}}, temporary);
  // A palette screen keeps the quantiser's colours; a true-colour screen
  // gets true colour whatever the picture's depth, and so does a picture
  // that no quantiser made.
  const bool keepPalette = screenDepth <= 8 && temporary.BitsPerPixel() == 8;
  image.Create(width, height, keepPalette ? 8 : 24, keepPalette ? temporary.Palette() : std::vector<RGBQUAD>{});
  // Averaging only pays where the screen cannot show the picture's colours;
  // elsewhere whole rows and columns are dropped or repeated.
  const int mode = screenDepth <= 8 && screenDepth < temporary.BitsPerPixel() ? HALFTONE : COLORONCOLOR;
  image.StretchDraw(RECT{0, 0, width, height}, temporary, mode);
}

void DecodePicture(const std::string& path, PictureFormat format, int screenDepth, COLORREF background,
                   Bitmap& picture) {
  DecodeWhole(*OpenPicture(path, format), {screenDepth, background, {}}, picture);
}
