#include "core/jpeg_render.h"

#include <vector>

#include "core/bitmap.h"
#include "core/bmp_file.h"
#include "core/jpeg_image.h"
#include "core/path_helpers.h"

std::string RenderJpeg(const std::string& path, RECT rectangle, bool convert, Bitmap& image) {
  // Declared in this order so that the temporary bitmap goes before the
  // JPEG data, on every way out.
  JpegImage jpeg;
  Bitmap temporary;

  // A file that cannot be read or has no JPEG header fails before the
  // image is touched.
  jpeg.LoadFromFile(path);

  // Its old content is of no use after either mode (a conversion leaves
  // no picture in it); dropping it first means one full-size picture at a
  // time.
  image.Clear();

  if (convert) {
    // Nothing shows the picture at its own size, so it is never held:
    // each row goes to the wallpaper file as it is decoded. A picture that
    // fails at the start of its decode fails before the file is touched.
    jpeg.StartDecode(ScreenDepth());
    return SaveBmpFile(
        WallpaperFilePath(),
        [&](HANDLE file) {
          // Asked a second time where the swap cannot be made after all
          // and the file beside it is written: the decode runs again.
          if (!jpeg.Decoding()) jpeg.StartDecode(ScreenDepth());
          BmpFileRows rows(file, jpeg.Form());
          jpeg.FinishDecode(rows);
          rows.Finish();
        },
        SecondWallpaperFilePath());
  }

  jpeg.Decode(temporary, ScreenDepth());
  // A palette screen keeps the quantiser's colours; a true-colour screen
  // gets true colour whatever the picture's depth, and so does a picture
  // that no quantiser made (one in four inks).
  const bool keepPalette = ScreenBits <= 8 && temporary.BitsPerPixel() == 8;
  image.Create(rectangle.right, rectangle.bottom, keepPalette ? 8 : 24,
               keepPalette ? temporary.Palette() : std::vector<RGBQUAD>{});
  // Averaging only pays where the screen cannot show the picture's colours;
  // elsewhere whole rows and columns are dropped or repeated.
  const int mode =
      ScreenBits <= 8 && ScreenBits < temporary.BitsPerPixel() ? HALFTONE : COLORONCOLOR;
  image.StretchDraw(rectangle, temporary, mode);
  return {};
}
