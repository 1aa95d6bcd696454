// A picture handed over row by row, top row first, as a decoder makes it:
// its form first, then each row into a place the receiver chooses.
#pragma once

#include <cstdint>
#include <vector>

struct PictureSize {
  int width = 0;
  int height = 0;
};

// A colour of an 8-bit picture's palette, in the order of a bitmap's
// colour table (the system's RGBQUAD): blue, green, red and a zero byte.
struct PaletteColour {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
};

// A rectangle a picture is drawn into, on a screen or a canvas whose top
// left is (0, 0); it may reach beyond it. tiled: repeated from the top left.
struct PlacedRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool tiled = false;
};

struct PictureForm {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;          // 24 (blue, green, red) or 8 (palette indices)
  std::vector<PaletteColour> palette;  // the 8-bit picture's colours
};

class RowSink {
 public:
  virtual ~RowSink() = default;
  // Where row y (0 is the top) goes: room for the row's pixel bytes. Asked
  // for each row once, in order: top row first, or, for a receiver that
  // takes them so, bottom row first.
  virtual uint8_t* Place(int y) = 0;
  // Row y is in its place now.
  virtual void Filled(int y) = 0;
  // Whether the receiver also takes the rows bottom row first, which
  // streams a photo shown upside down or flipped instead of holding it.
  virtual bool TakesRowsBottomUp() const { return false; }
};
