// The WebP decoder, libwebp to the row sink (an animation's first frame on
// its canvas, alpha): any bytes as a file.
#include <cstddef>
#include <cstdint>

#include "core/pictures/webp_image.h"
#include "fuzz/decoded_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeChecked<WebpImage>(data, size);
  return 0;
}
