// A picture placed on a screen-size picture, for the systems whose desktop
// cannot fit or fill a wallpaper itself (Windows before 7): the wallpaper
// file then holds the picture already fitted on the desktop's background
// colour or filled (cropped), centred, at the screen's size, and Windows
// shows it centred. Row by row, as the picture comes from its decoder and
// as the wallpaper file takes it, so no copy of either is held whole.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/pictures/rows.h"
#include "core/wallpaper/placement.h"

// The screen-size picture's form: 24 bits.
PictureForm PlacedForm(PictureSize screen);

// Takes the picture's rows (24 bits, or 8 with its palette) and hands
// each row of the screen-size picture to out, top row first, 24 bits:
// the picture scaled into the rectangle placement gives it (PlacePicture;
// fill, fit, stretch, centre, Auto as what it chooses), each pixel the
// average of the picture's pixels its area covers, and background where
// the picture does not reach. A row of out is handed as soon as the rows
// of the picture it needs have come; Finish hands the rest. A placement
// without a rectangle of its own (AsWindowsHas, tile) is taken as fit.
class PlacedRows : public RowSink {
 public:
  PlacedRows(const PictureForm& picture, Placement placement, PictureSize screen, COLORREF background,
             RowSink& out);
  PlacedRows(const PlacedRows&) = delete;
  PlacedRows& operator=(const PlacedRows&) = delete;

  uint8_t* Place(int y) override;
  void Filled(int y) override;
  // After the picture's last row: the screen's rows not handed yet.
  void Finish();

 private:
  void EmitBackgroundRowsUpTo(int screenRow);
  void ScaleRowOfPicture();
  void EmitPictureRow();

  PictureForm picture_;
  PictureSize screen_;
  PlacedRect rect_;
  uint8_t background_[3];
  RowSink& out_;
  std::vector<uint8_t> row_;           // the picture's row being filled
  std::vector<uint32_t> scaled_;       // that row scaled to the visible columns
  std::vector<uint64_t> sums_;         // the rectangle's row being gathered
  // For each visible column, the pixels of a row it covers, [first, last),
  // and their weights, one after the other for all the columns.
  std::vector<int> firstPixel_, lastPixel_;
  std::vector<uint32_t> weights_;
  int firstColumn_, lastColumn_;       // the rectangle's visible columns [first, last)
  int nextScreenRow_ = 0;              // the next row of out to hand
  int nextRectRow_ = 0;                // the rectangle's row being gathered
};
