#include "core/pictures/exif_orientation.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/platform/failure.h"
#include "core/pictures/decoding.h"

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

bool OrientationHoldsPicture(int orientation, bool targetTakesRowsBottomUp) {
  if (orientation == OrientationUpsideDown || orientation == OrientationFlipped) return !targetTakesRowsBottomUp;
  return OrientationSwapsSides(orientation);
}

PictureForm OrientedForm(const PictureForm& stored, int orientation) {
  PictureForm shown = stored;
  if (OrientationSwapsSides(orientation)) std::swap(shown.width, shown.height);
  return shown;
}

OrientedRows::OrientedRows(RowSink& target, const PictureForm& stored, int orientation)
    : target_(target),
      stored_(stored),
      shown_(OrientedForm(stored, orientation)),
      orientation_(orientation >= 1 && orientation <= 8 ? orientation : OrientationUpright),
      pixelBytes_(static_cast<size_t>(std::max(stored.bitsPerPixel / 8, 1))),
      reversed_((orientation_ == OrientationUpsideDown || orientation_ == OrientationFlipped) &&
                target.TakesRowsBottomUp()),
      holds_(OrientationHoldsPicture(orientation_, target.TakesRowsBottomUp())) {
  if (holds_) {
    const uint64_t held = uint64_t{pixelBytes_} * static_cast<uint64_t>(std::max(stored.width, 0)) *
                          static_cast<uint64_t>(std::max(stored.height, 0));
    // The target's picture is about as large again.
    if (2 * held > MaxPictureDecodeMemory) ThrowFailure(FailureKind::OutOfMemory, "Out of memory");
    held_.resize(held);
  }
}

uint8_t* OrientedRows::Place(int y) {
  // The target is asked for each row once: a mirrored row is turned
  // where it lies.
  if (!holds_) return placed_ = target_.Place(reversed_ ? stored_.height - 1 - y : y);
  return held_.data() + static_cast<size_t>(y) * stored_.width * pixelBytes_;
}

void OrientedRows::Filled(int y) {
  if (!holds_) {
    if (orientation_ == OrientationMirrored || orientation_ == OrientationUpsideDown) {
      uint8_t* row = placed_;
      for (int left = 0, right = stored_.width - 1; left < right; ++left, --right)
        std::swap_ranges(row + left * pixelBytes_, row + (left + 1) * pixelBytes_, row + right * pixelBytes_);
    }
    target_.Filled(reversed_ ? stored_.height - 1 - y : y);
    return;
  }
  if (y == stored_.height - 1) HandOn();
}

namespace {

// A row's pixels in reverse order, N bytes each.
template <size_t N>
void ReversedRow(const uint8_t* from, uint8_t* to, int width) {
  from += static_cast<size_t>(width - 1) * N;
  for (int x = 0; x < width; ++x, from -= N, to += N) std::memcpy(to, from, N);
}

// count of the picture's columns, from first on by step (1 or -1), as the
// rows of strip (shownRow bytes apart), each column read top-down
// (bottomUp: the column's bottom pixel first). A stored row's pixels of
// neighbouring columns lie side by side, so a strip of columns reads each
// stored row's stretch of them at once rather than one pixel a row.
template <size_t N>
void ColumnsAsRows(const uint8_t* held, size_t storedRow, int height, int first, int step, int count, bool bottomUp,
                   uint8_t* strip, size_t shownRow) {
  const ptrdiff_t next = static_cast<ptrdiff_t>(step) * static_cast<ptrdiff_t>(N);
  for (int sy = 0; sy < height; ++sy) {
    const uint8_t* from = held + static_cast<size_t>(sy) * storedRow + static_cast<size_t>(first) * N;
    uint8_t* to = strip + static_cast<size_t>(bottomUp ? height - 1 - sy : sy) * N;
    for (int k = 0; k < count; ++k, from += next, to += shownRow) std::memcpy(to, from, N);
  }
}

// Rows of a picture turned by 90 degrees made at once: what the strip of
// them costs beside the held picture stays small (a few MB for the
// tallest picture).
constexpr int kStripRows = 16;

}  // namespace

void OrientedRows::HandOn() {
  const int width = stored_.width, height = stored_.height;
  const size_t storedRow = static_cast<size_t>(width) * pixelBytes_;
  const bool threeBytes = pixelBytes_ == 3;
  if (!OrientationSwapsSides(orientation_)) {
    // Upside down or flipped: the stored rows from the bottom up.
    for (int y = 0; y < height; ++y) {
      const uint8_t* from = held_.data() + static_cast<size_t>(height - 1 - y) * storedRow;
      uint8_t* row = target_.Place(y);
      if (orientation_ == OrientationFlipped)
        std::memcpy(row, from, storedRow);
      else if (threeBytes)
        ReversedRow<3>(from, row, width);
      else
        ReversedRow<1>(from, row, width);
      target_.Filled(y);
    }
  } else {
    // Shown row y is a stored column: column y (transposed, turned left)
    // or width - 1 - y (transversed, turned right), read from the bottom
    // up where the stored picture's bottom shows at the left.
    const bool fromLeft = orientation_ == OrientationTransposed || orientation_ == OrientationTurnedLeft;
    const bool bottomUp = orientation_ == OrientationTurnedLeft || orientation_ == OrientationTransversed;
    const size_t shownRow = static_cast<size_t>(height) * pixelBytes_;
    std::vector<uint8_t> strip(shownRow * kStripRows);
    for (int y0 = 0; y0 < shown_.height; y0 += kStripRows) {
      const int count = std::min(kStripRows, shown_.height - y0);
      const int first = fromLeft ? y0 : width - 1 - y0;
      const int step = fromLeft ? 1 : -1;
      if (threeBytes)
        ColumnsAsRows<3>(held_.data(), storedRow, height, first, step, count, bottomUp, strip.data(), shownRow);
      else
        ColumnsAsRows<1>(held_.data(), storedRow, height, first, step, count, bottomUp, strip.data(), shownRow);
      for (int k = 0; k < count; ++k) {
        std::memcpy(target_.Place(y0 + k), strip.data() + static_cast<size_t>(k) * shownRow, shownRow);
        target_.Filled(y0 + k);
      }
    }
  }
  held_.clear();
  held_.shrink_to_fit();
}
