#include "support/captured_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

CapturedRows::CapturedRows(const PictureForm& form) : form_(form) {
  rows_.resize(static_cast<size_t>(std::max(form.height, 0)));
}

uint8_t* CapturedRows::Place(int y) {
  if (y != placed_ || y < 0 || y >= form_.height) {
    if (problem_.empty()) problem_ = "row " + std::to_string(y) + " asked for out of order";
    // A place all the same, so the decoder writes no stray memory.
    static thread_local std::vector<uint8_t> spare;
    spare.assign(static_cast<size_t>(form_.width) * 4 + 4, 0);
    return spare.data();
  }
  ++placed_;
  rows_[static_cast<size_t>(y)].assign(static_cast<size_t>(form_.width) * (form_.bitsPerPixel / 8), 0xCD);
  return rows_[static_cast<size_t>(y)].data();
}

void CapturedRows::Filled(int y) {
  if (y != filled_ || y + 1 != placed_) {
    if (problem_.empty()) problem_ = "row " + std::to_string(y) + " filled out of order";
    return;
  }
  ++filled_;
}

Pixels CapturedRows::Picture() const {
  Pixels p;
  p.problem = problem_;
  if (filled_ != form_.height && p.problem.empty())
    p.problem = std::to_string(filled_) + " of " + std::to_string(form_.height) + " rows filled";
  if (!p.problem.empty()) return p;
  p.width = form_.width;
  p.height = form_.height;
  for (const auto& row : rows_) {
    for (int x = 0; x < form_.width; ++x) {
      if (form_.bitsPerPixel == 24) {
        p.rgb.push_back({row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      } else {
        const size_t i = row[x];
        const PaletteColour c = i < form_.palette.size() ? form_.palette[i] : PaletteColour{0, 0, 0, 0};
        p.rgb.push_back({c.red, c.green, c.blue});
      }
    }
  }
  return p;
}

int MaxChannelDifference(const Pixels& a, const Pixels& b) {
  EXPECT_EQ(a.problem, "");
  EXPECT_EQ(b.problem, "");
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return 1 << 20;
  int worst = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i)
    worst = std::max({worst, std::abs(a.rgb[i].r - b.rgb[i].r), std::abs(a.rgb[i].g - b.rgb[i].g),
                      std::abs(a.rgb[i].b - b.rgb[i].b)});
  return worst;
}
