#include "core/pictures/scaled_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "support/captured_rows.h"

namespace {

struct Case {
  int pictureWidth, pictureHeight;
  PlacedRect rect;
  PictureSize canvas;
  bool indexed = false;  // 8 bits a pixel with a palette
};

// The length two intervals [a, b) and [c, d) share.
int64_t Shared(int64_t a, int64_t b, int64_t c, int64_t d) { return std::max<int64_t>(0, std::min(b, d) - std::max(a, c)); }

// The area average worked out pixel by pixel from its definition: each
// canvas pixel of the rectangle is the mean of the picture's pixels over
// the area it covers, each weighed by the part of it covered, rounded to
// the nearest level, a half up; the background beside it.
Pixels AreaAverage(const std::vector<uint8_t>& bgr, const Case& c, const uint8_t background[3]) {
  Pixels out;
  out.width = c.canvas.width;
  out.height = c.canvas.height;
  const int64_t w = c.pictureWidth, h = c.pictureHeight, rw = c.rect.width, rh = c.rect.height;
  for (int y = 0; y < c.canvas.height; ++y)
    for (int x = 0; x < c.canvas.width; ++x) {
      const int64_t column = x - c.rect.left, row = y - c.rect.top;
      if (column < 0 || column >= rw || row < 0 || row >= rh) {
        out.rgb.push_back({background[2], background[1], background[0]});
        continue;
      }
      // In units of 1 / (rw h) across and 1 / (rh w) down: the pixel covers
      // [column w, (column + 1) w) of [s rw, (s + 1) rw) for picture column s.
      uint64_t sums[3] = {};
      for (int64_t t = row * h / rh; t * rh < (row + 1) * h; ++t) {
        const int64_t down = Shared(row * h, (row + 1) * h, t * rh, (t + 1) * rh);
        for (int64_t s = column * w / rw; s * rw < (column + 1) * w; ++s) {
          const int64_t across = Shared(column * w, (column + 1) * w, s * rw, (s + 1) * rw);
          const uint8_t* pixel = &bgr[static_cast<size_t>((t * w + s) * 3)];
          for (int k = 0; k < 3; ++k) sums[k] += static_cast<uint64_t>(down * across) * pixel[k];
        }
      }
      const uint64_t total = static_cast<uint64_t>(w * h);
      uint8_t level[3];
      for (int k = 0; k < 3; ++k) level[k] = static_cast<uint8_t>((2 * sums[k] + total) / (2 * total));
      out.rgb.push_back({level[2], level[1], level[0]});
    }
  return out;
}

// Pictures of noise scaled down, up and across, into rectangles inside the
// canvas and reaching beyond it, small enough to be summed in 32 bits and
// one too large for that (more than 8 million pixels), each pixel equal to
// the area average of its definition.
TEST(ScaledRows, EveryPixelIsTheRoundedAreaAverageOfWhatItCovers) {
  const uint8_t background[3] = {10, 20, 30};
  const Case cases[] = {
      {1500, 1000, {0, 0, 1024, 768}, {1024, 768}},   // the viewer's reduction, by 1.46 and 1.30
      {750, 500, {0, 0, 200, 150}, {200, 150}},       // the preview box's
      {7, 5, {0, 0, 3, 2}, {3, 2}},                   // few pixels, uneven shares
      {3, 2, {0, 0, 7, 5}, {7, 5}},                   // spread larger
      {40, 30, {-5, 3, 30, 20}, {24, 30}},            // reaching beyond the canvas on the left
      {40, 30, {10, -4, 25, 18}, {30, 12}},           // beyond its top and right
      {4800, 3600, {0, 0, 4, 3}, {5, 4}},             // 17 million pixels: the sums in 64 bits
      {301, 203, {2, 1, 97, 64}, {100, 66}, true},    // palette indices
      {50, 40, {0, 0, 120, 90}, {120, 90}, true},
  };
  std::mt19937 random(37);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " into " << c.rect.width << "x"
                                      << c.rect.height << " at " << c.rect.left << "," << c.rect.top);
    const size_t pixels = static_cast<size_t>(c.pictureWidth) * c.pictureHeight;
    std::vector<uint8_t> bgr(pixels * 3);
    // Mostly bright levels, where a sum is largest, and some dark ones.
    for (uint8_t& level : bgr) level = static_cast<uint8_t>(random() % 8 == 0 ? random() % 256 : 200 + random() % 56);
    PictureForm form{c.pictureWidth, c.pictureHeight, c.indexed ? 8 : 24, {}};
    // An indexed picture: its 200 colours the palette, each pixel an index
    // (those beyond the palette are black).
    std::vector<uint8_t> indices(c.indexed ? pixels : 0);
    if (c.indexed) {
      for (int i = 0; i < 200; ++i) form.palette.push_back({bgr[i * 3], bgr[i * 3 + 1], bgr[i * 3 + 2], 0});
      for (size_t i = 0; i < pixels; ++i) {
        indices[i] = static_cast<uint8_t>(random() % 210);
        const PaletteColour colour = indices[i] < 200 ? form.palette[indices[i]] : PaletteColour{};
        bgr[i * 3] = colour.blue;
        bgr[i * 3 + 1] = colour.green;
        bgr[i * 3 + 2] = colour.red;
      }
    }
    CapturedRows out(CanvasForm(c.canvas));
    ScaledRows scaled(form, c.rect, c.canvas, RGB(background[2], background[1], background[0]), out);
    for (int y = 0; y < c.pictureHeight; ++y) {
      uint8_t* row = scaled.Place(y);
      const size_t start = static_cast<size_t>(y) * c.pictureWidth;
      if (c.indexed)
        std::copy_n(&indices[start], c.pictureWidth, row);
      else
        std::copy_n(&bgr[start * 3], c.pictureWidth * 3, row);
      scaled.Filled(y);
    }
    scaled.Finish();
    const Pixels got = out.Picture();
    ASSERT_EQ(got.problem, "");
    const Pixels expected = AreaAverage(bgr, c, background);
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    ASSERT_EQ(got.rgb.size(), expected.rgb.size());
    size_t wrong = 0, first = got.rgb.size();
    for (size_t i = 0; i < got.rgb.size(); ++i)
      if (got.rgb[i] != expected.rgb[i]) {
        ++wrong;
        first = std::min(first, i);
      }
    EXPECT_EQ(wrong, 0u) << "first at pixel " << first;
  }
}

}  // namespace
