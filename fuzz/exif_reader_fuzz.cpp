// The Exif reader: any bytes as a JPEG stream's start and as one APP1
// segment's body, read within their bounds; an orientation of 1 to 8, and
// the same one whether the segment is read alone or inside a stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pictures/exif_reader.h"
#include "fuzz/must_hold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int ofStream = ExifOrientationOf(data, size);
  MustHold(ofStream >= 1 && ofStream <= 8, "a stream's orientation is 1 to 8");
  const int ofSegment = ExifOrientationOfSegment(data, size);
  MustHold(ofSegment >= 0 && ofSegment <= 8, "a segment's orientation is 0 to 8");

  // The bytes as the body of the first segment of a stream, held exactly
  // so that a read past it is seen.
  if (size + 2 > 0xFFFF) return 0;
  std::vector<uint8_t> stream = {0xFF, 0xD8, 0xFF, 0xE1, static_cast<uint8_t>((size + 2) >> 8),
                                 static_cast<uint8_t>(size + 2)};
  stream.insert(stream.end(), data, data + size);
  stream.insert(stream.end(), {0xFF, 0xDA});
  const int inStream = ExifOrientationOf(stream.data(), stream.size());
  const bool exif = size >= 6 && data[0] == 'E' && data[1] == 'x' && data[2] == 'i' && data[3] == 'f' && !data[4] &&
                    !data[5];
  MustHold(inStream == (exif && ofSegment ? ofSegment : 1), "a segment reads the same inside a stream");
  return 0;
}
