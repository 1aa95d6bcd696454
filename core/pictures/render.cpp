#include "core/pictures/render.h"

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/pictures/jpeg_image.h"
#include "core/pictures/jpeg_render.h"
#include "core/pictures/decoder.h"
#include "core/pictures/decoding.h"

std::string ConvertPictureToWallpaper(const std::string& path, PictureFormat format, const WallpaperFiles& files,
                                      int screenDepth, COLORREF background, const WallpaperLayout& layout,
                                      PictureSize* size) {
  if (format == PictureFormat::Jpeg) return ConvertJpegToWallpaper(path, files, screenDepth, layout, size);
  // A file that cannot be read, has no header of its format or a picture
  // beyond the bounds fails before the wallpaper file is touched.
  const std::unique_ptr<PictureDecoder> picture = OpenPicture(path, format);
  picture->StartDecode(screenDepth, background);
  if (size) *size = {picture->Form().width, picture->Form().height};
  return SaveBmpFile(
      files.first,
      [&](HANDLE file) {
        // Asked a second time where the swap cannot be made after all and
        // the file beside it is written: the decode runs again.
        if (!picture->Decoding()) picture->StartDecode(screenDepth, background);
        WriteWallpaperRows(file, picture->Form(), layout, [&](RowSink& rows) { picture->FinishDecode(rows); });
      },
      files.second);
}

void RenderPictureForScreen(const std::string& path, PictureFormat format, int width, int height, int screenDepth,
                            COLORREF background, Bitmap& image) {
  if (format == PictureFormat::Jpeg) {
    RenderJpegForScreen(path, width, height, screenDepth, image);
    return;
  }
  // Its old content is of no use once a new picture is rendered; dropping
  // it first means one full-size picture at a time beside the decoder's.
  image.Clear();
  Bitmap temporary;
  DecodePicture(path, format, screenDepth, background, temporary);
  image.Create(width, height, 24);
  // Averaging only pays where the screen cannot show the picture's
  // colours; elsewhere whole rows and columns are dropped or repeated, as
  // for a JPEG picture.
  image.StretchDraw(RECT{0, 0, width, height}, temporary, screenDepth <= 8 ? HALFTONE : COLORONCOLOR);
}

void DecodePicture(const std::string& path, PictureFormat format, int screenDepth, COLORREF background,
                   Bitmap& picture) {
  if (format == PictureFormat::Jpeg) {
    JpegImage jpeg;
    jpeg.LoadFromFile(path);
    jpeg.Decode(picture, screenDepth);
    return;
  }
  const std::unique_ptr<PictureDecoder> decoder = OpenPicture(path, format);
  decoder->StartDecode(screenDepth, background);
  const PictureForm& form = decoder->Form();
  picture.Create(form.width, form.height, form.bitsPerPixel, form.palette);
  if (picture.Empty()) ThrowPictureError(format, "picture too large", PictureProblem::TooLarge);
  BitmapRows rows(picture);
  decoder->FinishDecode(rows);
}
