#include "core/pictures/scaled_rows.h"

#include <algorithm>
#include <cstring>


PictureForm CanvasForm(PictureSize canvas) { return PictureForm{canvas.width, canvas.height, 24, {}}; }

ScaledRows::ScaledRows(const PictureForm& picture, const PlacedRect& rect, PictureSize screen, COLORREF background,
                       RowSink& out)
    : picture_(picture),
      screen_(screen),
      rect_(rect),
      background_{GetBValue(background), GetGValue(background), GetRValue(background)},
      out_(out) {
  // Every index has a colour: those beyond the palette are black.
  if (picture_.bitsPerPixel == 8) picture_.palette.resize(256, PaletteColour{});
  const int bytesPerPixel = picture_.bitsPerPixel == 8 ? 1 : 3;
  row_.resize(static_cast<size_t>(std::max(picture_.width, 0)) * bytesPerPixel);
  firstColumn_ = std::max(0, -rect_.left);
  lastColumn_ = std::max(firstColumn_, std::min(rect_.width, screen_.width - rect_.left));
  scaled_.resize(static_cast<size_t>(lastColumn_ - firstColumn_) * 3);
  // A sum is at most 255 x the picture's pixels, and its rounding adds
  // them once more, twice: the 32-bit sums hold 511 x the pixels.
  const uint64_t total = static_cast<uint64_t>(std::max(picture_.width, 0)) * std::max(picture_.height, 0);
  narrow_ = total > 0 && total * 511 <= UINT32_MAX;
  if (narrow_) {
    narrowSums_.resize(scaled_.size());
    reciprocal_ = static_cast<uint32_t>((uint64_t{1} << 32) / (2 * total));
  } else {
    sums_.resize(scaled_.size());
  }
  // Column c of the rectangle covers [c w, (c + 1) w) in units of 1 / D
  // (D the rectangle's width, w the picture's), pixel s of a row
  // [s D, (s + 1) D); each column is the sum of the pixels it covers, each
  // weighed by the length it covers, so the weights of a column add up to w.
  // Every column takes the same number of pixels, taps_, the most any
  // covers, those it does not cover weighed 0: the row is scaled by one
  // loop of a known length. A column near the row's end takes them from
  // further left, so that none lies beyond the row.
  const int64_t w = picture_.width, drawn = rect_.width;
  for (int c = firstColumn_; c < lastColumn_; ++c) {
    const int64_t first = c * w / drawn;
    taps_ = std::max(taps_, static_cast<int>(((c + 1) * w + drawn - 1) / drawn - first));
  }
  for (int c = firstColumn_; c < lastColumn_; ++c) {
    const int64_t start = c * w, end = (c + 1) * w;
    const int64_t first = std::min(start / drawn, w - taps_);
    for (int64_t s = first; s < first + taps_; ++s)
      weights_.push_back(static_cast<uint32_t>(
          std::max<int64_t>(0, std::min(end, (s + 1) * drawn) - std::max(start, s * drawn))));
    firstPixel_.push_back(static_cast<int>(first));
  }
}

uint8_t* ScaledRows::Place(int) { return row_.data(); }

void ScaledRows::Filled(int y) {
  if (rect_.height <= 0) return;
  // Row y of the picture covers [y D, (y + 1) D) of the rectangle's rows
  // in units of 1 / h, where D is the rectangle's height and h the
  // picture's; row r of the rectangle covers [r h, (r + 1) h).
  const int64_t h = picture_.height, drawn = rect_.height;
  const int64_t rowStart = y * drawn, rowEnd = (y + 1) * drawn;
  bool scaled = false;
  while (nextRectRow_ < rect_.height) {
    const int64_t start = nextRectRow_ * h, end = (nextRectRow_ + 1) * h;
    const int screenRow = rect_.top + nextRectRow_;
    const int64_t overlap = std::min(end, rowEnd) - std::max(start, rowStart);
    if (overlap > 0 && screenRow >= 0 && screenRow < screen_.height) {
      if (!scaled) {
        ScaleRowOfPicture();
        scaled = true;
      }
      // At most the picture's height: a product of two 32-bit numbers.
      const uint32_t weight = static_cast<uint32_t>(overlap);
      if (narrow_)
        Gather(narrowSums_, weight);
      else
        Gather(sums_, weight);
    }
    if (end > rowEnd) break;
    EmitPictureRow();
  }
  if (nextRectRow_ >= rect_.height) EmitBackgroundRowsUpTo(screen_.height);
}

void ScaledRows::Finish() { EmitBackgroundRowsUpTo(screen_.height); }

template <class Sum>
void ScaledRows::Gather(std::vector<Sum>& sums, uint32_t weight) {
  Sum* sum = sums.data();
  const uint32_t* scaled = scaled_.data();
  for (size_t i = 0; i < sums.size(); ++i) sum[i] += static_cast<Sum>(weight) * scaled[i];
}

// Each sum divided by the picture's pixels, rounded to the nearest (a half
// up), and the sums cleared: (2 sum + total) / (2 total). The 32-bit sums
// divide by the reciprocal, which gives the quotient or one less, and one
// comparison makes it exact.
template <class Sum>
void ScaledRows::Average(std::vector<Sum>& sums, uint8_t* pixels) {
  const uint64_t total = static_cast<uint64_t>(picture_.width) * static_cast<uint64_t>(picture_.height);
  Sum* sum = sums.data();
  if constexpr (sizeof(Sum) == sizeof(uint32_t)) {
    const uint32_t divisor = static_cast<uint32_t>(2 * total), half = static_cast<uint32_t>(total);
    for (size_t i = 0; i < sums.size(); ++i) {
      const uint32_t dividend = 2 * sum[i] + half;
      uint32_t quotient = static_cast<uint32_t>((static_cast<uint64_t>(dividend) * reciprocal_) >> 32);
      if (static_cast<uint64_t>(quotient + 1) * divisor <= dividend) ++quotient;
      pixels[i] = static_cast<uint8_t>(quotient);
      sum[i] = 0;
    }
  } else {
    for (size_t i = 0; i < sums.size(); ++i) {
      pixels[i] = static_cast<uint8_t>((2 * sum[i] + total) / (2 * total));
      sum[i] = 0;
    }
  }
}

namespace {

// Each column the weighed sum of its taps pixels of a 24-bit row (Taps 0:
// taps, not known before).
template <int Taps>
void ScaleTrueColourRow(const uint8_t* row, const std::vector<int>& firstPixel, const uint32_t* weight, int taps,
                        uint32_t* place) {
  if constexpr (Taps > 0) taps = Taps;
  for (const int first : firstPixel) {
    const uint8_t* pixel = row + first * 3;
    uint32_t blue = 0, green = 0, red = 0;
    for (int k = 0; k < taps; ++k, pixel += 3) {
      blue += weight[k] * pixel[0];
      green += weight[k] * pixel[1];
      red += weight[k] * pixel[2];
    }
    weight += taps;
    place[0] = blue;
    place[1] = green;
    place[2] = red;
    place += 3;
  }
}

}  // namespace

void ScaledRows::ScaleRowOfPicture() {
  const uint8_t* row = row_.data();
  const uint32_t* weight = weights_.data();
  uint32_t* place = scaled_.data();
  if (picture_.bitsPerPixel == 8) {
    for (const int first : firstPixel_) {
      uint32_t blue = 0, green = 0, red = 0;
      for (int k = 0; k < taps_; ++k, ++weight) {
        const PaletteColour& colour = picture_.palette[row[first + k]];
        blue += *weight * colour.blue;
        green += *weight * colour.green;
        red += *weight * colour.red;
      }
      place[0] = blue;
      place[1] = green;
      place[2] = red;
      place += 3;
    }
    return;
  }
  // The reductions of the preview and the viewer take 2 to 5 pixels a
  // column, a picture spread larger 1 or 2.
  switch (taps_) {
    case 1: ScaleTrueColourRow<1>(row, firstPixel_, weight, taps_, place); break;
    case 2: ScaleTrueColourRow<2>(row, firstPixel_, weight, taps_, place); break;
    case 3: ScaleTrueColourRow<3>(row, firstPixel_, weight, taps_, place); break;
    case 4: ScaleTrueColourRow<4>(row, firstPixel_, weight, taps_, place); break;
    case 5: ScaleTrueColourRow<5>(row, firstPixel_, weight, taps_, place); break;
    default: ScaleTrueColourRow<0>(row, firstPixel_, weight, taps_, place); break;
  }
}

// The rectangle's row gathered: handed when it is on the screen, after the
// background rows above it.
void ScaledRows::EmitPictureRow() {
  const int screenRow = rect_.top + nextRectRow_;
  ++nextRectRow_;
  if (screenRow < 0 || screenRow >= screen_.height) return;
  EmitBackgroundRowsUpTo(screenRow);
  uint8_t* place = out_.Place(screenRow);
  const int pictureStart = rect_.left + firstColumn_, pictureEnd = rect_.left + lastColumn_;
  for (int x = 0; x < screen_.width; ++x)
    if (x < pictureStart || x >= pictureEnd) std::memcpy(place + x * 3, background_, 3);
  if (pictureEnd <= pictureStart) {
    // The rectangle lies beside the canvas: nothing of it is seen.
  } else if (narrow_) {
    Average(narrowSums_, place + pictureStart * 3);
  } else {
    Average(sums_, place + pictureStart * 3);
  }
  out_.Filled(screenRow);
  nextScreenRow_ = screenRow + 1;
}

void ScaledRows::EmitBackgroundRowsUpTo(int screenRow) {
  for (; nextScreenRow_ < screenRow; ++nextScreenRow_) {
    uint8_t* place = out_.Place(nextScreenRow_);
    for (int x = 0; x < screen_.width; ++x) std::memcpy(place + x * 3, background_, 3);
    out_.Filled(nextScreenRow_);
  }
}
