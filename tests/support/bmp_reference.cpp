#include "support/bmp_reference.h"

#include "core/pictures/bitmap.h"

namespace {

void Put(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string BmpHeaderBytes(const BmpLayout& layout, uint64_t colourTableSize, uint64_t pixelDataSize) {
  const uint32_t headerSize = layout.core ? 12 : 40;
  const uint64_t offset = 14 + headerSize + colourTableSize;
  std::string out = "BM";
  Put(out, offset + pixelDataSize, 4);
  Put(out, 0, 4);
  Put(out, offset, 4);
  Put(out, headerSize, 4);
  const int sizeBytes = layout.core ? 2 : 4;
  Put(out, static_cast<uint32_t>(layout.width), sizeBytes);
  Put(out, static_cast<uint32_t>(layout.height), sizeBytes);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(layout.bits), 2);
  if (layout.core) return out;
  Put(out, 0, 4);  // BI_RGB
  Put(out, layout.dataSize, 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  Put(out, layout.colours, 4);
  Put(out, 0, 4);
  return out;
}

std::string BmpBytes(const BmpLayout& layout, const std::string& colourTable, const std::string& pixelData) {
  return BmpHeaderBytes(layout, colourTable.size(), pixelData.size()) + colourTable + pixelData;
}

std::string BmpFileOf(const Bitmap& picture) {
  const uint32_t width = static_cast<uint32_t>(picture.Width()), height = static_cast<uint32_t>(picture.Height());
  const uint32_t bits = static_cast<uint32_t>(picture.BitsPerPixel());
  const uint32_t pixelBytes = (width * bits + 7) / 8, rowSize = (pixelBytes + 3) / 4 * 4;
  const uint32_t colours = bits <= 8 ? static_cast<uint32_t>(picture.Palette().size()) : 0;
  std::string table;
  for (uint32_t i = 0; i < colours; ++i) {
    const PaletteColour& c = picture.Palette()[i];
    table += static_cast<char>(c.blue);
    table += static_cast<char>(c.green);
    table += static_cast<char>(c.red);
    table += '\0';
  }
  std::string rows;
  for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
    rows.append(reinterpret_cast<const char*>(picture.Row(y)), pixelBytes);
    rows.append(rowSize - pixelBytes, '\0');
  }
  const BmpLayout layout = {.width = static_cast<int32_t>(width),
                              .height = static_cast<int32_t>(height),
                              .bits = static_cast<int>(bits),
                              .dataSize = rowSize * height,
                              .colours = colours};
  return BmpBytes(layout, table, rows);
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

std::string TinyBitmap() { return FlatBmpFile(1, 1, 0xE0, 0x80, 0x20); }
