#include "core/wallpaper/bmp_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/platform/win_handles.h"
#include "support/bmp_reference.h"
#include "support/temp_folder.h"

namespace {

uint8_t PixelByte(int x, int y) { return static_cast<uint8_t>(x * 7 + y * 13 + 1); }

// The same picture written row by row, top row first and bottom row first
// (a photo shown upside down), with blocks of every kind of fit: rows that
// cross one block boundary or several, rows that end exactly on one, a
// file within one block; 8-bit with a palette. Until the last row is in,
// the file does not begin as a whole BMP file does.
TEST(BmpFileRows, WritesTheBytesOfTheWholePictureSaved) {
  const struct {
    int width, height, bits;
    uint32_t block;
  } cases[] = {
      {1, 1, 24, 64},     {50, 7, 24, 64},  // rows of 152 bytes: each crosses two or three blocks
      {5, 40, 24, 64},    // rows of 16 bytes: block ends on a row end
      {333, 9, 24, 4096}, {3, 5, 8, 4096},  // all in one block
      {101, 30, 8, 256},  {7, 3, 24, BmpFileRows::BlockBytes},
  };
  const std::vector<PaletteColour> palette = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  for (const auto& c : cases) for (const bool bottomUp : {false, true}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.bits) +
                 " in blocks of " + std::to_string(c.block) + (bottomUp ? ", bottom row first" : ""));
    const std::vector<PaletteColour> colours = c.bits == 8 ? palette : std::vector<PaletteColour>{};
    Bitmap whole;
    whole.Create(c.width, c.height, c.bits, colours);
    const int pixelBytes = c.width * c.bits / 8;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < pixelBytes; ++x) whole.Row(y)[x] = PixelByte(x, y);

    TempFolder folder;
    const std::string path = folder / "streamed.bmp";
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    ASSERT_TRUE(file);
    BmpFileRows rows(file.Get(), PictureForm{c.width, c.height, c.bits, colours}, c.block);
    // Sized before the first row.
    LARGE_INTEGER size = {};
    ASSERT_TRUE(GetFileSizeEx(file.Get(), &size));
    EXPECT_EQ(static_cast<size_t>(size.QuadPart), BmpFileOf(whole).size());
    EXPECT_TRUE(rows.TakesRowsBottomUp());
    for (int i = 0; i < c.height; ++i) {
      const int y = bottomUp ? c.height - 1 - i : i;
      uint8_t* place = rows.Place(y);
      for (int x = 0; x < pixelBytes; ++x) place[x] = PixelByte(x, y);
      rows.Filled(y);
    }
    std::string start(2, '\0');
    DWORD got = 0;
    FileHandle reader(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(ReadFile(reader.Get(), start.data(), 2, &got, nullptr));
    EXPECT_NE(start, "BM") << "the headers before the last row";
    rows.Finish();
    file.Reset();
    EXPECT_EQ(ReadBytes(path), BmpFileOf(whole));
  }
}

}  // namespace
