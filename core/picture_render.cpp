#include "core/picture_render.h"

#include "core/bitmap.h"
#include "core/bmp_file.h"
#include "core/jpeg_render.h"
#include "core/picture_decoder.h"
#include "core/picture_decoding.h"

namespace {

// The rows straight into a bitmap's image.
class BitmapRows : public RowSink {
 public:
  explicit BitmapRows(Bitmap& bitmap) : bitmap_(bitmap) {}
  uint8_t* Place(int y) override { return bitmap_.Row(y); }
  void Filled(int) override {}

 private:
  Bitmap& bitmap_;
};

}  // namespace

std::string ConvertPictureToWallpaper(const std::string& path, PictureFormat format, const WallpaperFiles& files,
                                      int screenDepth, COLORREF background) {
  if (format == PictureFormat::Jpeg) return ConvertJpegToWallpaper(path, files, screenDepth);
  // A file that cannot be read, has no header of its format or a picture
  // beyond the bounds fails before the wallpaper file is touched.
  const std::unique_ptr<PictureDecoder> picture = OpenPicture(path, format);
  picture->StartDecode(screenDepth, background);
  return SaveBmpFile(
      files.first,
      [&](HANDLE file) {
        // Asked a second time where the swap cannot be made after all and
        // the file beside it is written: the decode runs again.
        if (!picture->Decoding()) picture->StartDecode(screenDepth, background);
        BmpFileRows rows(file, picture->Form());
        picture->FinishDecode(rows);
        rows.Finish();
      },
      files.second);
}

void RenderPictureForScreen(const std::string& path, PictureFormat format, int width, int height, int screenDepth,
                            COLORREF background, Bitmap& image) {
  if (format == PictureFormat::Jpeg) {
    RenderJpegForScreen(path, width, height, screenDepth, image);
    return;
  }
  // Declared in this order so that the temporary bitmap goes before the
  // decoder, on every way out.
  const std::unique_ptr<PictureDecoder> picture = OpenPicture(path, format);
  Bitmap temporary;
  picture->StartDecode(screenDepth, background);
  // Its old content is of no use once a new picture is rendered; dropping
  // it first means one full-size picture at a time beside the decoder's.
  image.Clear();
  const PictureForm& form = picture->Form();
  temporary.Create(form.width, form.height, form.bitsPerPixel, form.palette);
  if (temporary.Empty()) ThrowPictureError(format, "picture too large");
  BitmapRows rows(temporary);
  picture->FinishDecode(rows);
  image.Create(width, height, 24);
  // Averaging only pays where the screen cannot show the picture's
  // colours; elsewhere whole rows and columns are dropped or repeated, as
  // for a JPEG picture.
  image.StretchDraw(RECT{0, 0, width, height}, temporary, screenDepth <= 8 ? HALFTONE : COLORONCOLOR);
}
