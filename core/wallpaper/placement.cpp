#include "core/wallpaper/placement.h"

#include <cstdint>

#include "core/platform/choice_texts.h"

namespace {

// Indexed by the enum's value.
constexpr ChoiceTexts texts[PlacementCount] = {
    {"Как задано в Windows", "windows"}, {"Заполнение", "fill"}, {"По размеру", "fit"},
    {"Растянуть", "stretch"},            {"По центру", "centre"}, {"Замостить", "tile"},
    {"Авто", "auto"},
};

bool HasArea(PictureSize size) { return size.width > 0 && size.height > 0; }

// a x <= b y, exactly, for products of two sides (below 2^62) and small
// factors: each product is reckoned in two 32-bit halves, so that nothing
// overflows whatever sides an int holds.
bool TimesAtMost(uint32_t a, uint64_t x, uint32_t b, uint64_t y) {
  const uint64_t ax = uint64_t{a} * (x & 0xffffffff), by = uint64_t{b} * (y & 0xffffffff);
  const uint64_t axHigh = uint64_t{a} * (x >> 32) + (ax >> 32), byHigh = uint64_t{b} * (y >> 32) + (by >> 32);
  return axHigh != byHigh ? axHigh < byHigh : (ax & 0xffffffff) <= (by & 0xffffffff);
}

// a * b / c rounded to the nearest integer, halves up; all positive.
int64_t ScaledRounded(int64_t a, int64_t b, int64_t c) { return (2 * a * b + c) / (2 * c); }

}  // namespace

const char* PlacementLabel(Placement placement) { return TextsOfChoice(texts, placement).label; }

const char* PlacementValue(Placement placement) { return TextsOfChoice(texts, placement).value; }

Placement ParsePlacement(const std::string& value) { return ChoiceOfValue<Placement>(texts, value); }

Placement AutoPlacement(PictureSize picture, PictureSize screen) {
  if (!HasArea(picture) || !HasArea(screen)) return Placement::Fit;
  // (w / h) / (W / H) = w H / (h W), within [0.85, 1.15] as
  // 85 h W <= 100 w H <= 115 h W.
  const uint64_t wH = uint64_t{static_cast<uint32_t>(picture.width)} * static_cast<uint32_t>(screen.height);
  const uint64_t hW = uint64_t{static_cast<uint32_t>(picture.height)} * static_cast<uint32_t>(screen.width);
  return TimesAtMost(85, hW, 100, wH) && TimesAtMost(100, wH, 115, hW) ? Placement::Fill : Placement::Fit;
}

Placement ResolvedPlacement(Placement placement, PictureSize picture, PictureSize screen) {
  return placement == Placement::Auto ? AutoPlacement(picture, screen) : placement;
}

std::optional<DesktopStyle> DesktopStyleFor(Placement placement, PictureSize picture, PictureSize screen) {
  switch (ResolvedPlacement(placement, picture, screen)) {
    case Placement::Centre:
      return DesktopStyle{"0", "0"};
    case Placement::Tile:
      return DesktopStyle{"0", "1"};
    case Placement::Stretch:
      return DesktopStyle{"2", "0"};
    case Placement::Fit:
      return DesktopStyle{"6", "0"};
    case Placement::Fill:
      return DesktopStyle{"10", "0"};
    default:
      return std::nullopt;
  }
}

std::optional<PlacedRect> PlacePicture(Placement placement, PictureSize picture, PictureSize screen) {
  if (!HasArea(picture) || !HasArea(screen)) return std::nullopt;
  const Placement resolved = ResolvedPlacement(placement, picture, screen);
  PlacedRect rect;
  rect.width = picture.width;
  rect.height = picture.height;
  switch (resolved) {
    case Placement::Stretch:
      rect.width = screen.width;
      rect.height = screen.height;
      return rect;
    case Placement::Tile:
      rect.tiled = true;
      return rect;
    case Placement::Centre:
      break;
    case Placement::Fill:
    case Placement::Fit: {
      // The picture is relatively wider than the screen when w H > h W.
      const int64_t wH = int64_t{picture.width} * screen.height;
      const int64_t hW = int64_t{picture.height} * screen.width;
      const bool widthGoverns = resolved == Placement::Fill ? hW >= wH : hW <= wH;
      // Fill's other side can exceed an int only for shapes no decoder
      // gives (a picture 65500 times wider than high on a tall screen).
      if (widthGoverns) {
        rect.width = screen.width;
        rect.height = static_cast<int>(ScaledRounded(picture.height, screen.width, picture.width));
      } else {
        rect.height = screen.height;
        rect.width = static_cast<int>(ScaledRounded(picture.width, screen.height, picture.height));
      }
      if (rect.width < 1) rect.width = 1;
      if (rect.height < 1) rect.height = 1;
      break;
    }
    default:
      return std::nullopt;
  }
  // Truncated halves: the odd pixel of room or of crop is the right's and
  // the bottom's.
  rect.left = (screen.width - rect.width) / 2;
  rect.top = (screen.height - rect.height) / 2;
  return rect;
}
