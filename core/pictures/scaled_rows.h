// A picture scaled into a rectangle of a canvas (a screen-size wallpaper,
// the preview box, the viewer), each pixel the average of the picture's
// pixels its area covers. Row by row, as the picture comes from its decoder
// and as the receiver takes it, so no copy of either is held whole.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/pictures/rows.h"

// The canvas's form: 24 bits.
PictureForm CanvasForm(PictureSize canvas);

// Takes the picture's rows (24 bits, or 8 with its palette) and hands
// each row of the canvas to out, top row first, 24 bits: the picture
// scaled into rect (which may reach beyond the canvas: only the canvas is
// handed), each pixel the area average of the picture's pixels it covers,
// and background where the picture does not reach. The picture's rows may
// come at any size (a decoder's reduced scale): they cover the rectangle
// whole. A row of out is handed as soon as the rows of the picture it
// needs have come; Finish hands the rest. A tiled rect is drawn once.
class ScaledRows : public RowSink {
 public:
  ScaledRows(const PictureForm& picture, const PlacedRect& rect, PictureSize canvas, COLORREF background,
             RowSink& out);
  ScaledRows(const ScaledRows&) = delete;
  ScaledRows& operator=(const ScaledRows&) = delete;

  uint8_t* Place(int y) override;
  void Filled(int y) override;
  // After the picture's last row: the canvas's rows not handed yet.
  void Finish();

 private:
  void EmitBackgroundRowsUpTo(int screenRow);
  void ScaleRowOfPicture();
  void EmitPictureRow();
  template <class Sum>
  void Gather(std::vector<Sum>& sums, uint32_t weight);
  template <class Sum>
  void Average(std::vector<Sum>& sums, uint8_t* pixels);

  PictureForm picture_;
  PictureSize screen_;
  PlacedRect rect_;
  uint8_t background_[3];
  RowSink& out_;
  std::vector<uint8_t> row_;           // the picture's row being filled
  std::vector<uint32_t> scaled_;       // that row scaled to the visible columns
  // The rectangle's row being gathered: in 32 bits where every sum fits
  // them (a picture of up to 8 million pixels), else in 64.
  bool narrow_;
  std::vector<uint32_t> narrowSums_;
  std::vector<uint64_t> sums_;
  uint32_t reciprocal_ = 0;            // 2^32 / (2 x the picture's pixels), narrow
  // For each visible column, the first of the taps_ pixels of a row it
  // takes, and their weights, one after the other for all the columns.
  int taps_ = 0;
  std::vector<int> firstPixel_;
  std::vector<uint32_t> weights_;
  int firstColumn_, lastColumn_;       // the rectangle's visible columns [first, last)
  int nextScreenRow_ = 0;              // the next row of out to hand
  int nextRectRow_ = 0;                // the rectangle's row being gathered
};
