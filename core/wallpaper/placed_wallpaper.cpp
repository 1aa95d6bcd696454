#include "core/wallpaper/placed_wallpaper.h"

#include <cstring>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/platform/failure.h"
#include "core/wallpaper/placed_picture.h"

WallpaperLayout WallpaperLayoutFor(Placement placement) {
  WallpaperLayout layout;
  if (!PlacedInFile(placement)) return layout;
  layout.placed = true;
  layout.placement = placement;
  layout.screen = PrimaryScreenSize();
  layout.background = DesktopBackground();
  return layout;
}

void WriteWallpaperRows(HANDLE file, const PictureForm& picture, const WallpaperLayout& layout,
                        const std::function<void(RowSink& rows)>& decode) {
  if (!layout.placed) {
    BmpFileRows rows(file, picture);
    decode(rows);
    rows.Finish();
    return;
  }
  BmpFileRows rows(file, PlacedForm(layout.screen));
  PlacedRows placed(picture, layout.placement, layout.screen, layout.background, rows);
  decode(placed);
  placed.Finish();
  rows.Finish();
}

std::string PlaceBitmapAsWallpaper(const std::string& picture, const WallpaperFiles& files,
                                   const WallpaperLayout& layout) {
  // The system's loader reads every form a bitmap file has (palettes, 16
  // and 32 bits, run-length coding); its rows are then handed over in true
  // colour, as a decoder hands them.
  Bitmap loaded;
  loaded.TakeHandle(static_cast<HBITMAP>(
      LoadImageA(nullptr, picture.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE)));
  if (loaded.Empty()) {
    SetLastError(ERROR_INVALID_DATA);
    ThrowPictureFileError();
  }
  Bitmap rows;
  if (loaded.BitsPerPixel() == 24) {
    rows.Swap(loaded);
  } else {
    rows.Create(loaded.Width(), loaded.Height(), 24);
    rows.StretchDraw(RECT{0, 0, loaded.Width(), loaded.Height()}, loaded, COLORONCOLOR);
    loaded.Clear();
  }
  const PictureForm form = {rows.Width(), rows.Height(), 24, {}};
  const size_t rowBytes = static_cast<size_t>(rows.Width()) * 3;
  return SaveBmpFile(
      files.first,
      [&](HANDLE file) {
        WriteWallpaperRows(file, form, layout, [&](RowSink& sink) {
          for (int y = 0; y < rows.Height(); ++y) {
            std::memcpy(sink.Place(y), rows.Row(y), rowBytes);
            sink.Filled(y);
          }
        });
      },
      files.second);
}
