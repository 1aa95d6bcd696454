#include "core/placed_wallpaper.h"

#include "core/bmp_file.h"
#include "core/desktop_placement.h"
#include "core/placed_picture.h"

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
