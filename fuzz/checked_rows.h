// The receiver of a decoded picture's rows in the fuzz targets: each row
// in a place of exactly its bytes (a write past it is found), asked for
// once each, in the order a receiver is promised, and never more rows
// than the form states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pictures/rows.h"
#include "fuzz/must_hold.h"

class CheckedRows : public RowSink {
 public:
  // bottomUp: the receiver takes rows bottom row first too. keep: the
  // rows are kept, for Pixel.
  CheckedRows(const PictureForm& form, bool bottomUp, bool keep = false)
      : form_(form), bottomUp_(bottomUp), keep_(keep),
        rowBytes_(static_cast<size_t>(form.width) * static_cast<size_t>(form.bitsPerPixel / 8)),
        filled_(static_cast<size_t>(form.height), false) {
    MustHold(form.width > 0 && form.height > 0, "a form has area");
    MustHold(form.bitsPerPixel == 24 || (form.bitsPerPixel == 8 && !form.palette.empty() && form.palette.size() <= 256),
             "rows are 24 bits, or 8 with a palette of at most 256 colours");
    if (keep_) kept_.resize(rowBytes_ * filled_.size());
  }

  uint8_t* Place(int y) override {
    MustHold(y >= 0 && y < form_.height, "a row within the form's height");
    MustHold(!filled_[static_cast<size_t>(y)] && placed_ < 0, "each row placed once, after the last is filled");
    if (last_ >= 0) {
      const bool down = y > last_;
      MustHold(down || bottomUp_, "rows top row first, unless the receiver takes them bottom row first");
      if (count_ == 1) descending_ = !down;
      MustHold(down != descending_, "rows in one order");
    }
    placed_ = y;
    row_.assign(rowBytes_, 0);
    return row_.data();
  }

  void Filled(int y) override {
    MustHold(y == placed_, "the row filled is the row placed");
    if (form_.bitsPerPixel == 8)
      for (uint8_t index : row_) MustHold(index < form_.palette.size(), "a pixel's index within the palette");
    if (keep_) std::copy(row_.begin(), row_.end(), kept_.begin() + static_cast<ptrdiff_t>(rowBytes_ * y));
    filled_[static_cast<size_t>(y)] = true;
    last_ = y;
    placed_ = -1;
    ++count_;
  }

  bool TakesRowsBottomUp() const override { return bottomUp_; }

  // Every row of the form came.
  bool Whole() const { return count_ == form_.height; }
  // The bytes of pixel (x, y), of a receiver that keeps its rows.
  const uint8_t* Pixel(int x, int y) const {
    return kept_.data() + rowBytes_ * static_cast<size_t>(y) + static_cast<size_t>(x) * (form_.bitsPerPixel / 8);
  }

 private:
  PictureForm form_;
  bool bottomUp_, keep_;
  size_t rowBytes_;
  std::vector<bool> filled_;
  std::vector<uint8_t> row_, kept_;
  int placed_ = -1, last_ = -1, count_ = 0;
  bool descending_ = false;
};
