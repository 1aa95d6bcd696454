#include "core/pictures/bitmap.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "support/bmp_reference.h"
#include "support/fixtures.h"
#include "support/screen.h"
#include "support/temp_folder.h"

namespace {

void Put(Bitmap& bitmap, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* p = bitmap.Row(y) + 3 * x;
  p[0] = b;
  p[1] = g;
  p[2] = r;
}

uint32_t Get(const Bitmap& bitmap, int x, int y) {
  const uint8_t* p = bitmap.Row(y) + 3 * x;
  return p[2] << 16 | p[1] << 8 | p[0];
}

TEST(Bitmap, EightBitsKeepTheirOwnPaletteAndRowsRunFromTheTop) {
  std::vector<PaletteColour> palette = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}};
  Bitmap bitmap;
  bitmap.Create(3, 2, 8, palette);
  ASSERT_FALSE(bitmap.Empty());
  EXPECT_EQ(bitmap.BitsPerPixel(), 8);
  ASSERT_EQ(bitmap.Palette().size(), 5u);
  EXPECT_EQ(bitmap.Palette()[4].red, 6);
  EXPECT_EQ(bitmap.Stride(), 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap.Row(y)[x], 0) << x << "," << y;
  bitmap.Row(0)[0] = 1;  // top row
  bitmap.Row(1)[2] = 4;  // bottom row
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.Row(0)), 3), std::string("\x01\0\0", 3));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.Row(1)), 3), std::string("\0\0\x04", 3));
}

TEST(Bitmap, EightBitsAlwaysHaveAColourForEveryIndex) {
  // Without a table the section would be made from 256 entries read past
  // the end of what it was given, and the saved file would have none.
  const struct {
    size_t given, kept;
  } cases[] = {{0, 256}, {300, 256}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    Bitmap bitmap;
    bitmap.Create(2, 2, 8, std::vector<PaletteColour>(c.given, PaletteColour{9, 8, 7, 0}));
    ASSERT_FALSE(bitmap.Empty());
    ASSERT_EQ(bitmap.Palette().size(), c.kept);
    EXPECT_EQ(bitmap.Palette().back().blue, c.given ? 9 : 0);
  }
}

TEST(Bitmap, PictureTooLargeForTheAddressSpaceIsOutOfMemory) {
  // 12 GB and 2.4 GB cannot be a section at all; 1.98 GB in one block does
  // not fit into what a 32-bit process has left beside its code.
  for (auto [w, h] : {std::pair{65500, 65500}, {40000, 20000}, {30000, 22000}}) {
    Bitmap bitmap;
    try {
      bitmap.Create(w, h, 24);
      ADD_FAILURE() << "no failure for " << w << "x" << h;
    } catch (const Failure& failure) {
      EXPECT_EQ(FailureKindName(failure.Kind()), "EOutOfMemory");
      EXPECT_EQ(failure.Message(), "Out of memory");
    }
    EXPECT_TRUE(bitmap.Empty());
  }
}

TEST(Bitmap, SwapExchangesTheImages) {
  Bitmap a, b;
  a.Create(5, 4, 24);
  Put(a, 1, 1, 9, 8, 7);
  HDC canvas = a.Canvas();
  a.Swap(b);
  EXPECT_TRUE(a.Empty());
  ASSERT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 4);
  EXPECT_EQ(Get(b, 1, 1), 0x090807u);
  EXPECT_EQ(b.Canvas(), canvas);  // the canvas moves with its image
  EXPECT_EQ(GetPixel(canvas, 1, 1), RGB(9, 8, 7));
}

TEST(Bitmap, StretchDrawUsesTheGivenModeAndPicksWithColorOnColor) {
  // Columns of red, green, blue, and rows of full and half strength.
  Bitmap source;
  source.Create(3, 2, 24);
  for (int x = 0; x < 3; ++x) {
    Put(source, x, 0, x == 0 ? 255 : 0, x == 1 ? 255 : 0, x == 2 ? 255 : 0);
    Put(source, x, 1, x == 0 ? 128 : 0, x == 1 ? 128 : 0, x == 2 ? 128 : 0);
  }
  Bitmap target;
  target.Create(7, 5, 24);
  target.StretchDraw(RECT{0, 0, 7, 5}, source, COLORONCOLOR);
  EXPECT_EQ(GetStretchBltMode(target.Canvas()), COLORONCOLOR);
  // Every pixel is one of the six, columns and rows whole and in order.
  int lastColumn = -1;
  for (int x = 0; x < 7; ++x) {
    const uint32_t top = Get(target, x, 0);
    const int column = top == 0xFF0000 ? 0 : top == 0x00FF00 ? 1 : top == 0x0000FF ? 2 : -1;
    ASSERT_GE(column, lastColumn) << x << ": " << std::hex << top;
    lastColumn = column;
    for (int y = 0; y < 5; ++y) {
      const uint32_t pixel = Get(target, x, y);
      EXPECT_TRUE(pixel == top || pixel == Get(source, column, 1)) << x << "," << y << ": " << std::hex << pixel;
    }
  }
  EXPECT_EQ(lastColumn, 2);
  EXPECT_EQ(Get(target, 0, 4), 0x800000u);

  target.StretchDraw(RECT{0, 0, 7, 5}, source, HALFTONE);
  EXPECT_EQ(GetStretchBltMode(target.Canvas()), HALFTONE);
}

TEST(Bitmap, TakesOverALoadedBitmapFile) {
  HBITMAP handle = static_cast<HBITMAP>(
      LoadImageA(nullptr, FixturePath("picture.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  ASSERT_TRUE(handle);
  Bitmap bitmap;
  bitmap.TakeHandle(handle);
  EXPECT_EQ(bitmap.Handle(), handle);
  ASSERT_EQ(bitmap.Width(), 32);
  ASSERT_EQ(bitmap.Height(), 24);
  EXPECT_EQ(bitmap.BitsPerPixel(), 24);
  // Row 0 is the picture's top row whichever way the section stores it.
  const std::string file = ReadBytes(FixturePath("picture.bmp"));
  const size_t topRowInFile = 54 + 96 * 23;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap.Row(0)), 96), file.substr(topRowInFile, 96));
  EXPECT_EQ(BmpFileOf(bitmap), file);
  bitmap.TakeHandle(nullptr);
  EXPECT_TRUE(bitmap.Empty());
}

}  // namespace

// The depth the decoders are given is one a screen has.
TEST(ScreenBitsPerPixel, IsADepthOfAScreen) {
  const int bits = ScreenBitsPerPixel();
  EXPECT_TRUE(bits == 8 || bits == 16 || bits == 24 || bits == 32) << bits;
}
