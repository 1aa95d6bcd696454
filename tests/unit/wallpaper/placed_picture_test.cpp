#include "core/wallpaper/placed_picture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/platform/win_handles.h"
#include "support/bmp_reference.h"
#include "support/temp_folder.h"

namespace {

// Pixels are written as the rows hold them, blue, green, red: "0a141e" is
// blue 0x0a, green 0x14, red 0x1e; a row is its pixels with a blank
// between them. An 8-bit picture's rows are palette indices, two hex digits
// each.
std::vector<uint8_t> BytesOf(const std::string& row) {
  std::vector<uint8_t> bytes;
  std::istringstream pixels(row);
  std::string pixel;
  while (pixels >> pixel)
    for (size_t i = 0; i < pixel.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(pixel.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string TextOf(const uint8_t* bytes, int width) {
  std::string text;
  char pixel[8];
  for (int x = 0; x < width; ++x) {
    std::snprintf(pixel, sizeof pixel, "%02x%02x%02x", bytes[x * 3], bytes[x * 3 + 1], bytes[x * 3 + 2]);
    if (x > 0) text += ' ';
    text += pixel;
  }
  return text;
}

// Takes the screen's rows and how many had come after each row of the
// picture; a row asked for twice or out of order is a failure.
class ScreenRows : public RowSink {
 public:
  explicit ScreenRows(int width) : width_(width) {}
  uint8_t* Place(int y) override {
    EXPECT_EQ(y, static_cast<int>(rows_.size())) << "rows out of order";
    EXPECT_FALSE(open_) << "row " << y << " asked for before the last was filled";
    open_ = true;
    place_.assign(static_cast<size_t>(width_) * 3, 0xEE);
    return place_.data();
  }
  void Filled(int y) override {
    EXPECT_TRUE(open_);
    EXPECT_EQ(y, static_cast<int>(rows_.size()));
    open_ = false;
    rows_.push_back(TextOf(place_.data(), width_));
  }
  std::vector<std::string> rows_;

 private:
  int width_;
  bool open_ = false;
  std::vector<uint8_t> place_;
};

struct Placed {
  std::vector<std::string> rows;
  std::vector<int> handedAfterEachRow;
};

Placed Compose(const PictureForm& form, const std::vector<std::string>& picture, Placement placement,
               PictureSize screen, COLORREF background) {
  ScreenRows out(screen.width);
  PlacedRows placed(form, placement, screen, background, out);
  Placed result;
  for (int y = 0; y < form.height; ++y) {
    const std::vector<uint8_t> bytes = BytesOf(picture[static_cast<size_t>(y)]);
    uint8_t* place = placed.Place(y);
    std::copy(bytes.begin(), bytes.end(), place);
    placed.Filled(y);
    result.handedAfterEachRow.push_back(static_cast<int>(out.rows_.size()));
  }
  placed.Finish();
  result.rows = out.rows_;
  return result;
}

// 4 x 4: blue 0x28 times the column, green 0x28 times the row, red 0xc8.
const std::vector<std::string> square = {
    "0000c8 2800c8 5000c8 7800c8",
    "0028c8 2828c8 5028c8 7828c8",
    "0050c8 2850c8 5050c8 7850c8",
    "0078c8 2878c8 5078c8 7878c8",
};
// 4 x 8: blue 0x28 times the column, green 0x14 times the row, red 0xc8.
const std::vector<std::string> portrait = {
    "0000c8 2800c8 5000c8 7800c8", "0014c8 2814c8 5014c8 7814c8", "0028c8 2828c8 5028c8 7828c8",
    "003cc8 283cc8 503cc8 783cc8", "0050c8 2850c8 5050c8 7850c8", "0064c8 2864c8 5064c8 7864c8",
    "0078c8 2878c8 5078c8 7878c8", "008cc8 288cc8 508cc8 788cc8",
};
const COLORREF grey = RGB(0x09, 0x08, 0x07);  // "070809" as the rows hold it

TEST(PlacedRows, FitsAndFillsSquareAndPortraitPicturesOnAnEightBySixScreen) {
  const struct {
    const char* what;
    const std::vector<std::string>& picture;
    Placement placement;
    std::vector<std::string> screen;
    std::vector<int> handedAfterEachRow;
  } cases[] = {
      {"4 x 4 fitted: 6 x 6 from column 1, a source pixel two thirds of a column",
       square,
       Placement::Fit,
       {
           "070809 0000c8 1400c8 2800c8 5000c8 6400c8 7800c8 070809",
           "070809 0014c8 1414c8 2814c8 5014c8 6414c8 7814c8 070809",
           "070809 0028c8 1428c8 2828c8 5028c8 6428c8 7828c8 070809",
           "070809 0050c8 1450c8 2850c8 5050c8 6450c8 7850c8 070809",
           "070809 0064c8 1464c8 2864c8 5064c8 6464c8 7864c8 070809",
           "070809 0078c8 1478c8 2878c8 5078c8 6478c8 7878c8 070809",
       },
       {1, 3, 4, 6}},
      {"4 x 4 filled: 8 x 8 from row -1, the top and bottom rows cut",
       square,
       Placement::Fill,
       {
           "0000c8 0000c8 2800c8 2800c8 5000c8 5000c8 7800c8 7800c8",
           "0028c8 0028c8 2828c8 2828c8 5028c8 5028c8 7828c8 7828c8",
           "0028c8 0028c8 2828c8 2828c8 5028c8 5028c8 7828c8 7828c8",
           "0050c8 0050c8 2850c8 2850c8 5050c8 5050c8 7850c8 7850c8",
           "0050c8 0050c8 2850c8 2850c8 5050c8 5050c8 7850c8 7850c8",
           "0078c8 0078c8 2878c8 2878c8 5078c8 5078c8 7878c8 7878c8",
       },
       {1, 3, 5, 6}},
      {"4 x 8 fitted: 3 x 6 from column 2, shown whole",
       portrait,
       Placement::Fit,
       {
           "070809 070809 0a05c8 3c05c8 6e05c8 070809 070809 070809",
           "070809 070809 0a1ec8 3c1ec8 6e1ec8 070809 070809 070809",
           "070809 070809 0a37c8 3c37c8 6e37c8 070809 070809 070809",
           "070809 070809 0a55c8 3c55c8 6e55c8 070809 070809 070809",
           "070809 070809 0a6ec8 3c6ec8 6e6ec8 070809 070809 070809",
           "070809 070809 0a87c8 3c87c8 6e87c8 070809 070809 070809",
       },
       {0, 1, 2, 3, 3, 4, 5, 6}},
      {"4 x 8 filled: 8 x 16 from row -5, its middle rows",
       portrait,
       Placement::Fill,
       {
           "0028c8 0028c8 2828c8 2828c8 5028c8 5028c8 7828c8 7828c8",
           "003cc8 003cc8 283cc8 283cc8 503cc8 503cc8 783cc8 783cc8",
           "003cc8 003cc8 283cc8 283cc8 503cc8 503cc8 783cc8 783cc8",
           "0050c8 0050c8 2850c8 2850c8 5050c8 5050c8 7850c8 7850c8",
           "0050c8 0050c8 2850c8 2850c8 5050c8 5050c8 7850c8 7850c8",
           "0064c8 0064c8 2864c8 2864c8 5064c8 5064c8 7864c8 7864c8",
       },
       {0, 0, 1, 3, 5, 6, 6, 6}},
      {"4 x 8 by Auto on 8 x 6 (0.375 of its shape): fitted", portrait, Placement::Auto,
       {
           "070809 070809 0a05c8 3c05c8 6e05c8 070809 070809 070809",
           "070809 070809 0a1ec8 3c1ec8 6e1ec8 070809 070809 070809",
           "070809 070809 0a37c8 3c37c8 6e37c8 070809 070809 070809",
           "070809 070809 0a55c8 3c55c8 6e55c8 070809 070809 070809",
           "070809 070809 0a6ec8 3c6ec8 6e6ec8 070809 070809 070809",
           "070809 070809 0a87c8 3c87c8 6e87c8 070809 070809 070809",
       },
       {0, 1, 2, 3, 3, 4, 5, 6}},
      {"4 x 4 centred: native size from (2, 1)", square, Placement::Centre,
       {
           "070809 070809 070809 070809 070809 070809 070809 070809",
           "070809 070809 0000c8 2800c8 5000c8 7800c8 070809 070809",
           "070809 070809 0028c8 2828c8 5028c8 7828c8 070809 070809",
           "070809 070809 0050c8 2850c8 5050c8 7850c8 070809 070809",
           "070809 070809 0078c8 2878c8 5078c8 7878c8 070809 070809",
           "070809 070809 070809 070809 070809 070809 070809 070809",
       },
       {2, 3, 4, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Placed placed =
        Compose(PictureForm{4, static_cast<int>(c.picture.size()), 24, {}}, c.picture, c.placement, {8, 6}, grey);
    EXPECT_EQ(placed.rows, c.screen);
    EXPECT_EQ(placed.handedAfterEachRow, c.handedAfterEachRow);
  }
}

// Each pixel the average of the four it covers, halves rounded up: 0.25
// and 0.5 and 0.75 of a step, and 254.75.
TEST(PlacedRows, AveragesThePixelsEachCoversRoundingHalvesUp) {
  const std::vector<std::string> picture = {
      "000101 010100 ff0200 ff0300",
      "000001 000001 ff0300 fe0302",
      "64000a 64010b 0107c8 0207c9",
      "64020a 64030a 0307c9 0407c9",
  };
  const Placed placed = Compose(PictureForm{4, 4, 24, {}}, picture, Placement::Fit, {2, 2}, grey);
  EXPECT_EQ(placed.rows, (std::vector<std::string>{"000101 ff0301", "64020a 0307c9"}));
  EXPECT_EQ(placed.handedAfterEachRow, (std::vector<int>{0, 1, 1, 2}));
}

// An 8-bit picture's indices through its palette, fitted at its own size
// between rows of the background colour; an index beyond the palette is
// black.
TEST(PlacedRows, TakesAnEightBitPictureThroughItsPalette) {
  const std::vector<PaletteColour> palette = {{0x0a, 0x14, 0x1e, 0}, {0x28, 0x32, 0x3c, 0}, {0x46, 0x50, 0x5a, 0}};
  const std::vector<std::string> picture = {
      "00 01 02 00 01 02 00 01",
      "01 02 00 01 02 00 01 02",
      "02 00 01 02 00 01 02 00",
      "00 00 01 01 02 02 03 ff",
  };
  const Placed fitted =
      Compose(PictureForm{8, 4, 8, palette}, picture, Placement::Fit, {8, 6}, RGB(0xff, 0x80, 0x01));
  EXPECT_EQ(fitted.rows, (std::vector<std::string>{
                             "0180ff 0180ff 0180ff 0180ff 0180ff 0180ff 0180ff 0180ff",
                             "0a141e 28323c 46505a 0a141e 28323c 46505a 0a141e 28323c",
                             "28323c 46505a 0a141e 28323c 46505a 0a141e 28323c 46505a",
                             "46505a 0a141e 28323c 46505a 0a141e 28323c 46505a 0a141e",
                             "0a141e 0a141e 28323c 28323c 46505a 46505a 000000 000000",
                             "0180ff 0180ff 0180ff 0180ff 0180ff 0180ff 0180ff 0180ff",
                         }));
  EXPECT_EQ(fitted.handedAfterEachRow, (std::vector<int>{2, 3, 4, 6}));
}

// Into the wallpaper file as it is written: the file of the screen-size
// picture, bottom-up rows and all.
TEST(PlacedRows, StreamsIntoTheWallpaperFile) {
  const std::vector<std::string> expected = {
      "070809 0000c8 1400c8 2800c8 5000c8 6400c8 7800c8 070809",
      "070809 0014c8 1414c8 2814c8 5014c8 6414c8 7814c8 070809",
      "070809 0028c8 1428c8 2828c8 5028c8 6428c8 7828c8 070809",
      "070809 0050c8 1450c8 2850c8 5050c8 6450c8 7850c8 070809",
      "070809 0064c8 1464c8 2864c8 5064c8 6464c8 7864c8 070809",
      "070809 0078c8 1478c8 2878c8 5078c8 6478c8 7878c8 070809",
  };
  Bitmap whole;
  whole.Create(8, 6, 24);
  for (int y = 0; y < 6; ++y) {
    const std::vector<uint8_t> bytes = BytesOf(expected[static_cast<size_t>(y)]);
    std::copy(bytes.begin(), bytes.end(), whole.Row(y));
  }

  TempFolder folder;
  const std::string path = folder / "Wallpaper.bmp";
  FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  const PictureSize screen{8, 6};
  BmpFileRows rows(file.Get(), PlacedForm(screen), 4096);
  PlacedRows placed(PictureForm{4, 4, 24, {}}, Placement::Fit, screen, grey, rows);
  for (int y = 0; y < 4; ++y) {
    const std::vector<uint8_t> bytes = BytesOf(square[static_cast<size_t>(y)]);
    std::copy(bytes.begin(), bytes.end(), placed.Place(y));
    placed.Filled(y);
  }
  placed.Finish();
  rows.Finish();
  file.Reset();
  EXPECT_EQ(ReadBytes(path), BmpFileOf(whole));
}

}  // namespace
