#include "ui/placed_view.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/pictures/bitmap.h"
#include "core/pictures/decoder.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/platform/path_names.h"
#include "core/pictures/render.h"
#include "core/platform/win_handles.h"

namespace {

// A bitmap at its own size, as the system's loader reads it; a device is
// never opened, and a file that does not load leaves picture empty.
void LoadBitmapFile(const std::string& path, Bitmap& picture) {
  if (path::IsDeviceName(path)) return;
  picture.TakeHandle(static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE)));
}

// A length on the primary screen in the pixels of the screen drawn.
int Scaled(int64_t length, int drawn, int screen) { return static_cast<int>(length * drawn / screen); }

}  // namespace

void RenderPlacedPicture(const std::string& path, PictureFormat format, Placement placement, int width, int height,
                         HBRUSH outside, Bitmap& image) {
  // One picture at a time: the old rendering goes first.
  image.Clear();
  // A decoded picture's size comes from its header; a bitmap is loaded.
  std::unique_ptr<PictureDecoder> decoder;
  Bitmap picture;
  PictureSize own;
  if (format != PictureFormat::Bmp) {
    decoder = OpenPicture(path, format);
    own = decoder->OwnSize();
  } else {
    LoadBitmapFile(path, picture);
    if (picture.Empty()) return;
    own = {picture.Width(), picture.Height()};
  }
  const PictureSize screen = PrimaryScreenSize();
  const std::optional<PlacedRect> drawn = PlacePicture(Placement::Fit, screen, {width, height});
  const std::optional<PlacedRect> placed = PlacePicture(placement, own, screen);
  auto x = [&](int64_t at) { return Scaled(at, drawn->width, screen.width); };
  auto y = [&](int64_t at) { return Scaled(at, drawn->height, screen.height); };
  const int depth = decoder ? ScreenBitsPerPixel() : 24;
  // A decoded picture placed once on a true-colour screen is decoded at the
  // size it is drawn and averaged into the screen drawn, row by row; a
  // tiled one, or one for a palette screen, is decoded whole and drawn by
  // the system.
  Bitmap desktopDrawn;
  if (decoder && drawn && placed && !placed->tiled && depth > 8) {
    const PlacedRect rect = {x(placed->left), y(placed->top), x(placed->left + placed->width) - x(placed->left),
                             y(placed->top + placed->height) - y(placed->top)};
    RenderScaled(*decoder, depth, DesktopBackground(), rect, {drawn->width, drawn->height}, desktopDrawn);
    if (desktopDrawn.Empty()) return;
  } else if (decoder) {
    DecodePicture(path, format, depth, DesktopBackground(), picture);
    if (picture.Empty()) return;
  }
  image.Create(width, height, 24);
  HDC canvas = image.Canvas();
  const RECT area = {0, 0, width, height};
  FillRect(canvas, &area, outside);
  if (!drawn) return;
  const RECT desktop = {drawn->left, drawn->top, drawn->left + drawn->width, drawn->top + drawn->height};
  if (!desktopDrawn.Empty()) {
    MemoryDC from(canvas);
    from.Select(desktopDrawn.Handle());
    BitBlt(canvas, desktop.left, desktop.top, drawn->width, drawn->height, from.Get(), 0, 0, SRCCOPY);
    GdiFlush();
    return;
  }
  GdiObject<HBRUSH> background(CreateSolidBrush(DesktopBackground()));
  FillRect(canvas, &desktop, background.Get());
  if (!placed) return;

  // Fill and centre reach beyond the screen: only the screen shows.
  IntersectClipRect(canvas, desktop.left, desktop.top, desktop.right, desktop.bottom);
  if (!placed->tiled) {
    image.StretchDraw(RECT{desktop.left + x(placed->left), desktop.top + y(placed->top),
                           desktop.left + x(placed->left + placed->width), desktop.top + y(placed->top + placed->height)},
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
