#include "core/pictures/exif_reader.h"

#include <algorithm>
#include <cstring>

namespace {

// The orientation entry of a TIFF structure (the Exif segment's body):
// the first directory's tag 0x0112, one SHORT. 0 where there is none.
int OrientationInTiff(const uint8_t* tiff, size_t size) {
  if (size < 8) return 0;
  bool big;
  if (tiff[0] == 'I' && tiff[1] == 'I')
    big = false;
  else if (tiff[0] == 'M' && tiff[1] == 'M')
    big = true;
  else
    return 0;
  auto u16 = [&](size_t at) -> unsigned {
    return big ? (tiff[at] << 8 | tiff[at + 1]) : (tiff[at + 1] << 8 | tiff[at]);
  };
  auto u32 = [&](size_t at) -> uint32_t { return big ? (u16(at) << 16 | u16(at + 2)) : (u16(at + 2) << 16 | u16(at)); };
  if (u16(2) != 42) return 0;
  const uint32_t directory = u32(4);
  if (directory < 8 || directory > size - 2) return 0;
  const unsigned entries = u16(directory);
  // Only the entries the segment holds: a count beyond its end is cut.
  const size_t fit = (size - directory - 2) / 12;
  for (size_t i = 0; i < std::min<size_t>(entries, fit); ++i) {
    const size_t entry = directory + 2 + 12 * i;
    if (u16(entry) != 0x0112) continue;
    // A SHORT, one of it, stored in the entry itself.
    if (u16(entry + 2) != 3 || u32(entry + 4) != 1) return 0;
    return static_cast<int>(u16(entry + 8));
  }
  return 0;
}

}  // namespace

int ExifOrientationOfSegment(const uint8_t* body, size_t size) {
  if (size < 6 || std::memcmp(body, "Exif\0\0", 6) != 0) return 0;
  const int orientation = OrientationInTiff(body + 6, size - 6);
  return orientation >= 1 && orientation <= 8 ? orientation : 0;
}

int ExifOrientationOf(const uint8_t* jpeg, size_t count) {
  if (count < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return OrientationUpright;
  size_t at = 2;
  while (at + 4 <= count) {
    if (jpeg[at] != 0xFF) return OrientationUpright;  // no marker where one must be
    const uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    // The picture's data begin, or the stream ends: no Exif segment after.
    if (marker == 0xDA || marker == 0xD9) return OrientationUpright;
    // Markers without a length.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (length < 2 || at + 2 + length > count) return OrientationUpright;
    const uint8_t* body = jpeg + at + 4;
    const size_t bodySize = length - 2;
    if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0)
      return std::max(ExifOrientationOfSegment(body, bodySize), int{OrientationUpright});
    at += 2 + length;
  }
  return OrientationUpright;
}
