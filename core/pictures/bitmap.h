// A picture held in a GDI DIB section: sized, drawn on through a memory
// device context, stretched onto another and handed over as a bitmap
// handle. Depth is 24 bits (true colour) or 8 bits with a colour table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/pictures/rows.h"

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap();

  // A new, zero-filled image; the old one is released first, so the two
  // are never held at once. A width or height of 0 or less leaves the
  // bitmap empty. 8 bits take the first 256 entries of the palette, and
  // 256 black ones when it is empty. An image too
  // large for the address space fails with "Out of memory".
  void Create(int width, int height, int bitsPerPixel, const std::vector<PaletteColour>& palette = {});
  // Releases the image; the bitmap is then empty.
  void Clear();
  // Exchanges the images (and canvases) of the two bitmaps.
  void Swap(Bitmap& other) noexcept;
  // Takes ownership of a bitmap handle (a DIB section, as LoadImageA with
  // LR_CREATEDIBSECTION gives); null leaves the bitmap empty.
  void TakeHandle(HBITMAP handle);

  bool Empty() const { return handle_ == nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bits_; }
  const std::vector<PaletteColour>& Palette() const { return palette_; }
  // Bytes per stored row, padded to a multiple of 4.
  int Stride() const { return stride_; }
  // Row y counted from the top of the picture (rows are stored bottom-up).
  uint8_t* Row(int y);
  const uint8_t* Row(int y) const;

  // The bitmap handle, null while empty. It is taken out of the bitmap's
  // own canvas first, so the caller may select it elsewhere.
  HBITMAP Handle();
  // A memory device context with the image selected, made on first use.
  HDC Canvas();

  // Stretches the whole of source onto target of this bitmap's canvas
  // (StretchBlt, SRCCOPY) with the given stretch mode.
  void StretchDraw(const RECT& target, Bitmap& source, int stretchMode);

 private:
  void ReleaseCanvas();
  // knownPalette: the colour table the section was made with, if known.
  void Adopt(HBITMAP handle, const std::vector<PaletteColour>* knownPalette);

  HBITMAP handle_ = nullptr;
  uint8_t* top_row_ = nullptr;  // rows are found from the top one
  int row_step_ = 0;
  int width_ = 0, height_ = 0, bits_ = 0, stride_ = 0;
  std::vector<PaletteColour> palette_;
  HDC canvas_ = nullptr;
  HGDIOBJ canvas_old_ = nullptr;
};

// The bytes are a BMP file whose file size field says its length, as one
// that was written to its end.
bool BmpFileWhole(const std::string& bytes);

// Bits per pixel times colour planes of the screen, by an information
// context of the display (DisplayBitsPerPixel); 24 when there is no screen
// to ask.
int ScreenBitsPerPixel();

// A decoder's rows straight into a bitmap's image, which takes them in any
// order, the bottom row first too.
class BitmapRows : public RowSink {
 public:
  explicit BitmapRows(Bitmap& bitmap) : bitmap_(bitmap) {}
  uint8_t* Place(int y) override { return bitmap_.Row(y); }
  void Filled(int) override {}
  bool TakesRowsBottomUp() const override { return true; }

 private:
  Bitmap& bitmap_;
};
