// The format sniffing: any bytes, read within their count; the format is
// told by the signature's bytes alone, whatever follows them, and a file
// cut shorter than a signature is of no format (or, of the formats the
// system decodes, maybe another: ToldAlike).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/pictures/format.h"
#include "fuzz/must_hold.h"

namespace {

// The format told by fewer bytes is the one told by more, or none. The
// formats left to the system's decoders have signatures within each
// other's (a TIFF file that is a camera's RAW file, a HEIF file that names
// AVIF among its brands, a RAW signature after a JPEG XL one's two bytes),
// and a start cut within a bitmap's file header is no bitmap: there fewer
// bytes may tell another of the system's formats, never one the program
// decodes itself.
bool ToldAlike(PictureFormat fewer, PictureFormat more) {
  return fewer == more || fewer == PictureFormat::Unknown ||
         (ShownBySystem(fewer) && (ShownBySystem(more) || more == PictureFormat::Bmp));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PictureFormat format = PictureFormatOf(data, size);
  MustHold((format == PictureFormat::Unknown) == (std::strlen(PictureFormatName(format)) == 0),
           "every format but none has a name");
  // What the file's reader reads of it: its first bytes.
  const std::vector<uint8_t> head(data, data + std::min(size, PictureSignatureBytes));
  const PictureFormat ofHead = PictureFormatOf(head.data(), head.size());
  // A media file's brands beyond them may name AVIF.
  MustHold(ofHead == format || (format == PictureFormat::Avif && (ofHead == PictureFormat::Heif ||
                                                                  ofHead == PictureFormat::Unknown)),
           "the first bytes tell the format");
  // Each format's shortest signature: a shorter start tells none.
  const size_t shortest[] = {0, 3, 8, 6, 12, 14, 4, 22, 3, 12, 12, 2, 4};
  static_assert(sizeof shortest / sizeof shortest[0] == static_cast<size_t>(PictureFormat::CameraRaw) + 1);
  MustHold(size >= shortest[static_cast<int>(format)], "a format needs its whole signature");
  for (size_t cut = 0; cut < head.size(); ++cut) {
    const PictureFormat ofCut = PictureFormatOf(head.data(), cut);
    MustHold(ToldAlike(ofCut, ofHead), "a shorter start tells the same format, its kind or none");
  }
  return 0;
}
