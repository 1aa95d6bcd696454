#include "support/exif_photos.h"

#include <cstdint>

#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace {

std::string Field16(unsigned v, bool big) {
  const char high = static_cast<char>(v >> 8 & 0xFF), low = static_cast<char>(v & 0xFF);
  return big ? std::string{high, low} : std::string{low, high};
}
std::string Field32(uint32_t v, bool big) {
  return big ? Field16(v >> 16, big) + Field16(v & 0xFFFF, big) : Field16(v & 0xFFFF, big) + Field16(v >> 16, big);
}

}  // namespace

std::string ExifOrientationTiff(unsigned orientation, bool bigEndian) {
  const bool b = bigEndian;
  std::string tiff = b ? "MM" : "II";
  tiff += Field16(42, b) + Field32(8, b) + Field16(1, b);
  // The entry: tag, type SHORT (3), count 1, the value in the first two
  // of its four bytes.
  tiff += Field16(0x0112, b) + Field16(3, b) + Field32(1, b) + Field16(orientation, b) + Field16(0, b);
  return tiff + Field32(0, b);  // no next directory
}

std::string JpegWithExif(const std::string& jpeg, const std::string& tiff) {
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  const size_t length = body.size() + 2;
  const std::string segment =
      std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8 & 0xFF) + static_cast<char>(length & 0xFF) + body;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string ColourPhotoWithOrientation(unsigned orientation) {
  return JpegWithExif(ReadBytes(FixturePath("colour.jpg")), ExifOrientationTiff(orientation, orientation % 2 == 0));
}
