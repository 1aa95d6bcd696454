#include "core/pictures/jpeg_render.h"

#include <windows.h>

#include <vector>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/pictures/jpeg_image.h"

std::string ConvertJpegToWallpaper(const std::string& picture, const WallpaperFiles& files, int screenDepth,
                                   const WallpaperLayout& layout, PictureSize* size) {
  JpegImage jpeg;
  // A file that cannot be read or has no JPEG header fails before the
  // wallpaper file is touched.
  jpeg.LoadFromFile(picture);
  // Nothing shows the picture at its own size, so it is never held (but
  // for a photo turned by 90 degrees, which the decoder holds to turn):
  // each row goes to the wallpaper file as it is decoded. A picture that fails
  // at the start of its decode fails before the file is touched.
  jpeg.StartDecode(screenDepth);
  if (size) *size = {jpeg.Form().width, jpeg.Form().height};
  return SaveBmpFile(
      files.first,
      [&](HANDLE file) {
        // Asked a second time where the swap cannot be made after all and
        // the file beside it is written: the decode runs again.
        if (!jpeg.Decoding()) jpeg.StartDecode(screenDepth);
        WriteWallpaperRows(file, jpeg.Form(), layout, [&](RowSink& rows) { jpeg.FinishDecode(rows); });
      },
      files.second);
}

void RenderJpegForScreen(const std::string& picture, int width, int height, int screenDepth, Bitmap& image) {
  // Declared in this order so that the temporary bitmap goes before the
  // JPEG data, on every way out.
  JpegImage jpeg;
  Bitmap temporary;

  // A file that cannot be read or has no JPEG header fails before the
  // image is touched.
  jpeg.LoadFromFile(picture);

  // Its old content is of no use once a new picture is rendered; dropping
  // it first means one full-size picture at a time.
  image.Clear();

  jpeg.Decode(temporary, screenDepth);
  // A palette screen keeps the quantiser's colours; a true-colour screen
  // gets true colour whatever the picture's depth, and so does a picture
  // that no quantiser made (one in four inks).
  const bool keepPalette = screenDepth <= 8 && temporary.BitsPerPixel() == 8;
  image.Create(width, height, keepPalette ? 8 : 24, keepPalette ? temporary.Palette() : std::vector<PaletteColour>{});
  // Averaging only pays where the screen cannot show the picture's colours;
  // elsewhere whole rows and columns are dropped or repeated.
  const int mode = screenDepth <= 8 && screenDepth < temporary.BitsPerPixel() ? HALFTONE : COLORONCOLOR;
  image.StretchDraw(RECT{0, 0, width, height}, temporary, mode);
}
