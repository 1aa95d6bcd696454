// The format sniffing: any bytes, read within their count; the format is
// told by the signature's bytes alone, whatever follows them, and a file
// cut shorter than a signature is of no format.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/pictures/format.h"
#include "fuzz/must_hold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PictureFormat format = PictureFormatOf(data, size);
  MustHold((format == PictureFormat::Unknown) == (std::strlen(PictureFormatName(format)) == 0),
           "every format but none has a name");
  // What the file's reader reads of it: its first bytes.
  const std::vector<uint8_t> head(data, data + std::min(size, PictureSignatureBytes));
  MustHold(PictureFormatOf(head.data(), head.size()) == format, "the first bytes tell the format");
  // Each format's shortest signature: a shorter start tells none.
  const size_t shortest[] = {0, 3, 8, 6, 12, 14};
  MustHold(size >= shortest[static_cast<int>(format)], "a format needs its whole signature");
  for (size_t cut = 0; cut < head.size(); ++cut) {
    const PictureFormat ofCut = PictureFormatOf(head.data(), cut);
    MustHold(ofCut == PictureFormat::Unknown || ofCut == format, "a shorter start tells the same format or none");
  }
  return 0;
}
