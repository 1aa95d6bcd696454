#include "ui/placed_view.h"

#include <cstdint>
#include <optional>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/platform/path_names.h"
#include "core/pictures/render.h"
#include "core/platform/win_handles.h"

namespace {

// The picture at its own size, in the form the screen shows best.
void LoadPicture(const std::string& path, PictureFormat format, Bitmap& picture) {
  if (format != PictureFormat::Bmp) {
    DecodePicture(path, format, ScreenBitsPerPixel(), DesktopBackground(), picture);
    return;
  }
  if (path::IsDeviceName(path)) return;
  picture.TakeHandle(static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE)));
}

// A length on the primary screen in the pixels of the screen drawn.
int Scaled(int64_t length, int drawn, int screen) { return static_cast<int>(length * drawn / screen); }

}  // namespace

void RenderPlacedPicture(const std::string& path, PictureFormat format, Placement placement, int width, int height,
                         HBRUSH outside,
                         Bitmap& image) {
  // One full-size picture at a time: the old rendering goes first.
  image.Clear();
  Bitmap picture;
  LoadPicture(path, format, picture);
  if (picture.Empty()) return;
  image.Create(width, height, 24);
  HDC canvas = image.Canvas();
  const RECT area = {0, 0, width, height};
  FillRect(canvas, &area, outside);

  const PictureSize screen = PrimaryScreenSize();
  const std::optional<PlacedRect> drawn = PlacePicture(Placement::Fit, screen, {width, height});
  const std::optional<PlacedRect> placed = PlacePicture(placement, {picture.Width(), picture.Height()}, screen);
  if (!drawn) return;
  const RECT desktop = {drawn->left, drawn->top, drawn->left + drawn->width, drawn->top + drawn->height};
  GdiObject<HBRUSH> background(CreateSolidBrush(DesktopBackground()));
  FillRect(canvas, &desktop, background.Get());
  if (!placed) return;

  auto x = [&](int64_t at) { return desktop.left + Scaled(at, drawn->width, screen.width); };
  auto y = [&](int64_t at) { return desktop.top + Scaled(at, drawn->height, screen.height); };
  // Fill and centre reach beyond the screen: only the screen shows.
  IntersectClipRect(canvas, desktop.left, desktop.top, desktop.right, desktop.bottom);
  if (!placed->tiled) {
    image.StretchDraw(RECT{x(placed->left), y(placed->top), x(placed->left + placed->width),
                           y(placed->top + placed->height)},
                      picture, COLORONCOLOR);
  } else {
    // One tile at the scale of the screen drawn, repeated from the
    // screen's top left by a brush: a small picture makes many tiles.
    Bitmap tile;
    tile.Create(std::max(1, Scaled(placed->width, drawn->width, screen.width)),
                std::max(1, Scaled(placed->height, drawn->height, screen.height)), 24);
    tile.StretchDraw(RECT{0, 0, tile.Width(), tile.Height()}, picture, COLORONCOLOR);
    GdiObject<HBRUSH> tiles(CreatePatternBrush(tile.Handle()));
    canvas = image.Canvas();
    SetBrushOrgEx(canvas, desktop.left, desktop.top, nullptr);
    FillRect(canvas, &desktop, tiles.Get());
  }
  SelectClipRgn(canvas, nullptr);
  GdiFlush();
}
