// Windows BMP files laid out by the tests themselves field by field: the
// one builder of every bitmap a test writes, and the reference that the
// program's writer is compared with. The headers are the file header of 14
// bytes and the information header of 40 (or the core header of 12),
// their sizes and the offset of the pixel data reckoned from what follows
// them.
#pragma once

#include <cstdint>
#include <string>

class Bitmap;

// The fields of the headers that a test chooses.
struct BmpLayout {
  int32_t width = 1;
  int32_t height = 1;  // negative: the top row first
  int bits = 24;
  // The core header of 12 bytes (sizes of 16 bits) in place of the
  // information header.
  bool core = false;
  // Written into the information header as they are (0: not given, as a
  // BI_RGB file may leave them): the pixel data's size, the colours of the
  // colour table.
  uint32_t dataSize = 0;
  uint32_t colours = 0;
};

// The headers alone, of a file whose colour table and pixel data are of
// the given sizes.
std::string BmpHeaderBytes(const BmpLayout& layout, uint64_t colourTableSize, uint64_t pixelDataSize);
// The whole file: the headers, the colour table and the pixel data as given.
std::string BmpBytes(const BmpLayout& layout, const std::string& colourTable, const std::string& pixelData);

// The file of a picture as the program writes it: bottom-up rows, BI_RGB,
// no resolution, for 8 bits the picture's colour table (blue, green, red,
// 0) and its count, the rows each padded with zero bytes to 4.
std::string BmpFileOf(const Bitmap& picture);

// The 24-bit BMP file of a picture of one colour (red, green, blue).
std::string FlatBmpFile(int width, int height, int red, int green, int blue);

// A valid Windows bitmap file of one pixel: a picture the program records
// under its own path without reading it.
std::string TinyBitmap();
