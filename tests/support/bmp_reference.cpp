#include "support/bmp_reference.h"

#include <cstdint>

#include "core/pictures/bitmap.h"

namespace {

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string BmpFileOf(const Bitmap& picture) {
  const uint32_t width = static_cast<uint32_t>(picture.Width()), height = static_cast<uint32_t>(picture.Height());
  const uint32_t bits = static_cast<uint32_t>(picture.BitsPerPixel());
  const uint32_t pixelBytes = (width * bits + 7) / 8, rowSize = (pixelBytes + 3) / 4 * 4;
  const uint32_t colours = bits <= 8 ? static_cast<uint32_t>(picture.Palette().size()) : 0;
  const uint32_t offset = 54 + 4 * colours, data = rowSize * height;
  std::string out = "BM";
  Put(out, offset + data, 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, 40, 4);
  Put(out, width, 4);
  Put(out, height, 4);
  Put(out, 1, 2);
  Put(out, bits, 2);
  Put(out, 0, 4);  // BI_RGB
  Put(out, data, 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  Put(out, colours, 4);
  Put(out, 0, 4);
  for (uint32_t i = 0; i < colours; ++i) {
    const PaletteColour& c = picture.Palette()[i];
    out += static_cast<char>(c.blue);
    out += static_cast<char>(c.green);
    out += static_cast<char>(c.red);
    out += '\0';
  }
  for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(picture.Row(y)), pixelBytes);
    out.append(rowSize - pixelBytes, '\0');
  }
  return out;
}

std::string FlatBmpFile(int width, int height, int red, int green, int blue) {
  Bitmap picture;
  picture.Create(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = picture.Row(y) + 3 * x;
      pixel[0] = static_cast<uint8_t>(blue);
      pixel[1] = static_cast<uint8_t>(green);
      pixel[2] = static_cast<uint8_t>(red);
    }
  return BmpFileOf(picture);
}
