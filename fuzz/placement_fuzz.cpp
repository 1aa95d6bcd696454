// The placement's geometry: any placement of any picture on any screen,
// sizes of every 32-bit value; every rectangle is of the form its
// placement promises, and every value of the settings file reads back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/pictures/decode_bounds.h"
#include "core/wallpaper/placement.h"
#include "fuzz/must_hold.h"

namespace {

int32_t Take32(const uint8_t*& data, size_t& size) {
  uint32_t value = 0;
  const size_t n = size < 4 ? size : 4;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return static_cast<int32_t>(value);
}

// From start to end on a screen of extent pixels: as much room (or crop)
// before it as after it, or one pixel less.
bool Centred(int64_t start, int64_t end, int64_t extent) {
  const int64_t before = start, after = extent - end;
  return after - before == 0 || after - before == (end - start <= extent ? 1 : -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto placement = static_cast<Placement>(data[0] % PlacementCount);
  ++data;
  --size;
  const PictureSize picture = {Take32(data, size), Take32(data, size)};
  const PictureSize screen = {Take32(data, size), Take32(data, size)};
  // What is left: a value as the settings file may hold it.
  const std::string value(reinterpret_cast<const char*>(data), size);
  const Placement read = ParsePlacement(value);
  MustHold(static_cast<int>(read) >= 0 && static_cast<int>(read) < PlacementCount, "a value reads as a placement");
  MustHold(ParsePlacement(PlacementValue(placement)) == placement, "a placement's value reads back as it");
  MustHold(PlacementLabel(placement) != nullptr, "every placement has its label");

  const bool area = picture.width > 0 && picture.height > 0 && screen.width > 0 && screen.height > 0;
  const Placement resolved = ResolvedPlacement(placement, picture, screen);
  MustHold(placement == Placement::Auto ? resolved == Placement::Fill || resolved == Placement::Fit
                                        : resolved == placement,
           "Auto chooses fill or fit; every other placement is itself");
  const std::optional<DesktopStyle> style = DesktopStyleFor(placement, picture, screen);
  MustHold(style.has_value() == (placement != Placement::AsWindowsHas), "a chosen placement has its registry values");

  const std::optional<PlacedRect> rect = PlacePicture(placement, picture, screen);
  MustHold(rect.has_value() == (area && placement != Placement::AsWindowsHas),
           "a rectangle for every chosen placement of a picture and a screen with area");
  if (!rect) return 0;
  // Fill's other side exceeds an int only for shapes no decoder and no
  // screen gives: the form is checked for pictures of the decoders' sizes
  // on screens of up to 16384 pixels a side.
  if (picture.width > MaxPictureSide || picture.height > MaxPictureSide || screen.width > 16384 ||
      screen.height > 16384)
    return 0;
  MustHold(rect->width >= 1 && rect->height >= 1, "a rectangle has area");
  const int64_t left = rect->left, top = rect->top, right = left + rect->width, bottom = top + rect->height;
  switch (resolved) {
    case Placement::Fill:
      MustHold(left <= 0 && top <= 0 && right >= screen.width && bottom >= screen.height, "fill covers the screen");
      MustHold(left == 0 || top == 0, "fill crops one side only");
      break;
    case Placement::Fit:
      MustHold(left >= 0 && top >= 0 && right <= screen.width && bottom <= screen.height, "fit lies on the screen");
      MustHold((left == 0 && right == screen.width) || (top == 0 && bottom == screen.height),
               "fit reaches across the screen one way");
      break;
    case Placement::Stretch:
      MustHold(left == 0 && top == 0 && rect->width == screen.width && rect->height == screen.height,
               "stretch is the screen");
      break;
    case Placement::Centre:
      MustHold(rect->width == picture.width && rect->height == picture.height, "centre keeps the picture's size");
      break;
    case Placement::Tile:
      MustHold(rect->tiled && left == 0 && top == 0 && rect->width == picture.width &&
                   rect->height == picture.height,
               "tile repeats the picture from the top left");
      break;
    default:
      MustHold(false, "a placement resolved");
  }
  MustHold(rect->tiled == (resolved == Placement::Tile), "only tile repeats");
  if (resolved != Placement::Stretch && resolved != Placement::Tile) {
    MustHold(Centred(left, right, screen.width) && Centred(top, bottom, screen.height),
             "a placed picture is centred, the odd pixel of room or of crop right and below");
  }
  return 0;
}
