// The GIF decoder, giflib to the row sink (the frame on its screen, the
// colour table, transparency): any bytes as a file.
#include <cstddef>
#include <cstdint>

#include "core/pictures/gif_image.h"
#include "fuzz/decoded_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeChecked<GifImage>(data, size);
  return 0;
}
