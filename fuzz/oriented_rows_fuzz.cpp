// The orientation's turn (OrientedRows): a stored picture of any small
// size, depth and orientation, its rows as a decoder hands them on, to a
// receiver that takes rows top row first only or bottom row first too;
// every pixel is where the Exif orientation shows it, and the rows are
// exactly the turned form's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/pictures/exif_orientation.h"
#include "fuzz/checked_rows.h"
#include "fuzz/must_hold.h"

namespace {

// Where the stored pixel (x, y) of a width x height picture is shown, as
// the Exif orientations define it.
void ShownAt(int orientation, int width, int height, int x, int y, int& shownX, int& shownY) {
  switch (orientation) {
    case 2: shownX = width - 1 - x, shownY = y; break;
    case 3: shownX = width - 1 - x, shownY = height - 1 - y; break;
    case 4: shownX = x, shownY = height - 1 - y; break;
    case 5: shownX = y, shownY = x; break;
    case 6: shownX = height - 1 - y, shownY = x; break;
    case 7: shownX = height - 1 - y, shownY = width - 1 - x; break;
    case 8: shownX = y, shownY = width - 1 - x; break;
    default: shownX = x, shownY = y; break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  PictureForm stored;
  stored.width = data[0] % 48 + 1;
  stored.height = data[1] % 48 + 1;
  stored.bitsPerPixel = data[2] & 1 ? 8 : 24;
  if (stored.bitsPerPixel == 8) stored.palette.resize(256);
  const int orientation = (data[2] >> 1) % 8 + 1;
  const bool bottomUp = data[2] & 0x10;
  const size_t pixelBytes = static_cast<size_t>(stored.bitsPerPixel / 8);
  const size_t rowBytes = static_cast<size_t>(stored.width) * pixelBytes;
  // The picture's bytes: what follows, repeated.
  std::vector<uint8_t> picture(rowBytes * static_cast<size_t>(stored.height));
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = data[3 + i % (size - 3)];

  const PictureForm shown = OrientedForm(stored, orientation);
  CheckedRows target(shown, bottomUp, true);
  OrientedRows rows(target, stored, orientation);
  MustHold(rows.Form().width == shown.width && rows.Form().height == shown.height, "the form handed on is the turned one");
  MustHold(rows.Holds() == OrientationHoldsPicture(orientation, bottomUp), "the picture is held only where it must be");
  for (int y = 0; y < stored.height; ++y) {
    uint8_t* place = rows.Place(y);
    std::memcpy(place, picture.data() + rowBytes * static_cast<size_t>(y), rowBytes);
    rows.Filled(y);
  }
  MustHold(target.Whole(), "every row of the turned form comes");
  for (int y = 0; y < stored.height; ++y)
    for (int x = 0; x < stored.width; ++x) {
      int shownX = 0, shownY = 0;
      ShownAt(orientation, stored.width, stored.height, x, y, shownX, shownY);
      MustHold(std::memcmp(target.Pixel(shownX, shownY), picture.data() + rowBytes * y + pixelBytes * x, pixelBytes) == 0,
               "every pixel where the orientation shows it");
    }
  return 0;
}
