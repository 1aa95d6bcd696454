#include "core/wallpaper/placed_picture.h"

#include <optional>

PictureForm PlacedForm(PictureSize screen) { return CanvasForm(screen); }

PlacedRect RectangleFor(Placement placement, PictureSize picture, PictureSize screen) {
  std::optional<PlacedRect> rect = PlacePicture(placement, picture, screen);
  if (!rect || rect->tiled) rect = PlacePicture(Placement::Fit, picture, screen);
  return rect ? *rect : PlacedRect{};
}

PictureSize DecodeSizeFor(Placement placement, PictureSize picture, PictureSize screen) {
  const PlacedRect rect = RectangleFor(placement, picture, screen);
  return {rect.width, rect.height};
}

PlacedRows::PlacedRows(const PictureForm& picture, Placement placement, PictureSize screen, COLORREF background,
                       RowSink& out, PictureSize own)
    : ScaledRows(picture,
                 RectangleFor(placement, own.width > 0 ? own : PictureSize{picture.width, picture.height}, screen),
                 screen, background, out) {}
