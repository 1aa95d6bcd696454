// The PNG decoder, libpng to the row sink (bounds, palette, alpha): any
// bytes as a file.
#include <cstddef>
#include <cstdint>

#include "core/pictures/png_image.h"
#include "fuzz/decoded_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeChecked<PngImage>(data, size);
  return 0;
}
