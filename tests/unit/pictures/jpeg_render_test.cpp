#include "core/pictures/render.h"
#include "core/wallpaper/wallpaper_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/platform/failure.h"
#include "core/pictures/jpeg_image.h"
#include "core/platform/program_files.h"
#include "core/platform/win_handles.h"
#include "support/bmp_reference.h"
#include "support/damaged_jpegs.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/jpeg_render_fixture.h"
#include "support/screen.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

// A decoded picture, top row first, palette indices resolved.
struct Picture {
  int width = 0, height = 0, bits = 0;
  std::vector<Rgb> palette;
  std::vector<int> indices;  // 8-bit files: the stored index of each pixel
  std::vector<Rgb> pixels;
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// An 8- or 24-bit BMP file, as the program writes it and as djpeg writes
// its reference decodings.
Picture ParseBmpPicture(const std::string& bytes) {
  const BmpFile file = ParseBmp(bytes);
  if (!file.pixels.problem.empty()) ADD_FAILURE() << file.pixels.problem;
  return {file.pixels.width, file.pixels.height, file.bits, file.palette, file.indices, file.pixels.rgb};
}

// The pixels of one of our bitmaps, palette resolved.
Picture FromBitmap(const Bitmap& bitmap) {
  Picture p;
  p.width = bitmap.Width();
  p.height = bitmap.Height();
  p.bits = bitmap.BitsPerPixel();
  for (const PaletteColour& c : bitmap.Palette()) p.palette.push_back({c.red, c.green, c.blue});
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < p.width; ++x) {
      if (p.bits == 24)
        p.pixels.push_back({row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      else
        p.pixels.push_back(row[x] < p.palette.size() ? p.palette[row[x]] : Rgb{-999, -999, -999});
    }
  }
  return p;
}

// Largest difference of one channel over the whole picture.
int MaxDifference(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 1 << 20;
  int worst = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    worst = std::max({worst, std::abs(a.pixels[i].r - b.pixels[i].r), std::abs(a.pixels[i].g - b.pixels[i].g),
                      std::abs(a.pixels[i].b - b.pixels[i].b)});
  }
  return worst;
}

// How many channel values differ at all.
size_t DifferingValues(const Picture& a, const Picture& b) {
  size_t count = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    count += (a.pixels[i].r != b.pixels[i].r) + (a.pixels[i].g != b.pixels[i].g) + (a.pixels[i].b != b.pixels[i].b);
  return count;
}

double MeanDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    sum += std::abs(a.pixels[i].r - b.pixels[i].r) + std::abs(a.pixels[i].g - b.pixels[i].g) +
           std::abs(a.pixels[i].b - b.pixels[i].b);
  return a.pixels.empty() ? 0 : sum / (3.0 * static_cast<double>(a.pixels.size()));
}

Rgb MeanColour(const Picture& p) {
  int64_t r = 0, g = 0, b = 0;
  for (const Rgb& c : p.pixels) r += c.r, g += c.g, b += c.b;
  const int64_t n = std::max<int64_t>(static_cast<int64_t>(p.pixels.size()), 1);
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

TEST_F(RenderJpegTest, ConvertsTrueColourLikeTheIndependentDecoder) {
  // Both are libjpeg-turbo 2.1.5 with the floating-point inverse DCT, but
  // built for different vector units, so a unit here and there may differ
  // (none did here).
  for (const char* name : {"colour", "progressive", "wide"}) {
    SCOPED_TRACE(name);
    ASSERT_NO_THROW(Convert(std::string(name) + ".jpg"));
    const std::string file = Wallpaper();
    const Picture ours = ParseBmpPicture(file);
    const Picture reference = ParseBmpPicture(ReadBytes(FixturePath(std::string(name) + ".ref.bmp")));
    EXPECT_EQ(ours.bits, 24);
    EXPECT_EQ(reference.bits, 24);
    EXPECT_LE(MaxDifference(ours, reference), 2);
    // The integer inverse DCT would differ in a few per cent of the values
    // (about 3.5 % for colour.jpg), the fast one in most.
    EXPECT_LE(DifferingValues(ours, reference) * 100, ours.pixels.size() * 3) << "of " << ours.pixels.size() * 3;
  }
}

// The bytes the conversion wrote before it wrote its rows while decoding,
// pinned by their SHA-256 digests: those of the files the program made
// then from these fixtures, its logon run at a true-colour screen (24 and
// 32 bits gave the same files) and its conversion at a depth of 8 bits,
// which gave the same at true colour. The fixtures are pinned too, so that
// a fixture made otherwise (another release of the encoder) is told apart
// from a changed conversion.
TEST_F(RenderJpegTest, ConversionWritesTheBytesOfThePictureAsItWasSavedWhole) {
  const struct {
    const char* name;
    const char* digest;
  } fixtures[] = {
      {"colour.jpg", "d1c7bff3da4ed7fd1ea30610efceaabd08b366e658b9969fb4475bd9535bd924"},
      {"wide.jpg", "3021d36544cd434e016e1dbf212f99ffc2d29dccf73bc2651664b7ae64c3de26"},
      {"restart.jpg", "73a4828ec85f3693d5b4746a4a2911a009aeef886c854ce1ac9eb113045d3683"},
      {"grey.jpg", "7103530237e93f5789f91523311ce0bdf76f1c67537e1840af938fac6372c119"},
      {"grey_odd.jpg", "a052ac44ef51be26e63969683bfa44a7e15609d0771abfcd903c76f1238b6e86"},
      {"progressive.jpg", "3c235c797dd4ee97c52df9bc9b3981fd3d6730f4bb41fd9a0596b5ddb2c837cb"},
      {"progressive_cut.jpg", "aea53897d3b6aad71be1080e69b77ccea622852eb2598656ab82524d309f67bd"},
      {"truncated.jpg", "3f2e3c95a227190fdc40a8d242f6af42826297fd29377a301c4cf97416b9c4f5"},
      {"flat.jpg", "f5bdfd5a05dd2d87b463bf2c242ea9db4a170a36209fb6c39bc24571029ff085"},
      {"large.jpg", "9439fd043335ba5747ca7ec2dc843a92541d5398419437acdf84ae670c1a4591"},
  };
  for (const auto& f : fixtures) EXPECT_EQ(Sha256Hex(ReadBytes(FixturePath(f.name))), f.digest) << f.name;

  const struct {
    const char* name;
    int screen;
    const char* digest;
  } cases[] = {
      {"colour.jpg", 32, "b9b719b4bc998548dec0cf4f9346bbe454bde47ce0da0d94cdd0cf371782f570"},
      // 1001 pixels: one byte of padding a row
      {"wide.jpg", 32, "ad10115b4a4fcc6c13cb9575560db128dbdbec8ae602d31b0c00c226f66262c8"},
      // restart markers, more than a block of rows
      {"restart.jpg", 32, "50427b3f20576054077a7b3484174362cf7cd61388cb3db9b857faad09a3ade8"},
      // 8 bits and a grey table at every depth
      {"grey.jpg", 32, "567fb7d257639f9e8f97d284eeba8a6396027b5b084474c553ee460d6a38c1cf"},
      // the same, three bytes of padding a row, more than a block
      {"grey_odd.jpg", 32, "f53bd07130334d225b5e85a4281590e3c03837cf59f7e566ea1521c4cf60377c"},
      {"progressive.jpg", 32, "5d8a6151ff7f28a64d25815ab50d085268ee7f29cf90af60f4191cfe1e06e026"},
      {"flat.jpg", 32, "5a7ab903f2138f59d574b08edf0d24173bebedc4faaa84c41ef21ab52f63c9f9"},
      {"large.jpg", 32, "82eb956b98906c79b2026ded542960bc31241f9b736e312e9585eb45778a1d7e"},
      // A palette screen: the two-pass quantiser and its dithering.
      {"colour.jpg", 8, "f33e2ebc7c9f99c08d23830075eb697bf7414dfd1b474b15578c03c67d9a758a"},
      {"wide.jpg", 8, "e06f69a33550b448daef58ac9f91ffd6cbb0ee537a39cb7310c9b836cce73e75"},
      {"restart.jpg", 8, "95cd9ca9dd5789d1dba4099b368b52d21e2b6d8b672d86c0fb9b136209e1904c"},
      {"grey.jpg", 8, "567fb7d257639f9e8f97d284eeba8a6396027b5b084474c553ee460d6a38c1cf"},
      {"grey_odd.jpg", 8, "f53bd07130334d225b5e85a4281590e3c03837cf59f7e566ea1521c4cf60377c"},
      {"progressive.jpg", 8, "c0eff6f7e53cabe80ac52c7bf1711b1006d8e91fccaf8f7f073f48b8c7abe37f"},
      // a palette of a few colours
      {"flat.jpg", 8, "c33e158fc7a0a4cf2cfc18689b7aa35b1a82921ba2ec5e5f1c4f5077a7dd66e6"},
      {"large.jpg", 8, "803bb858134cbd642d0d72c0f4a89848994ef4ae974174fe8b0921b05911bdad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.screen) + " bits");
    screen_ = c.screen;
    ASSERT_NO_THROW(Convert(c.name));
    EXPECT_EQ(Sha256Hex(Wallpaper()), c.digest);
    EXPECT_FALSE(PathExists(WallpaperPath() + ".tmp"));
  }
}

// The conversion writes each row to the file as it decodes, and holds no
// picture; the file has the bytes of the same picture decoded whole into a
// bitmap and saved: the two receivers of the decoder's rows agree. For the
// pictures in four inks this is the only check of the bytes, as they were
// not decoded before the rows were streamed.
TEST_F(RenderJpegTest, StreamedConversionWritesTheBytesOfTheWholePictureSaved) {
  const struct {
    const char* name;
    int screen;
  } cases[] = {
      {"colour.jpg", 32},
      {"wide.jpg", 32},          // 1001 pixels: one byte of padding a row
      {"restart.jpg", 32},       // 1201 pixels, restart markers, more than a block of rows
      {"grey.jpg", 32},          // 8 bits and a grey table on a true-colour screen
      {"grey_odd.jpg", 32},      // the same with three bytes of padding a row
      {"progressive.jpg", 32},
      {"colour.jpg", 8},         // a palette screen: the two-pass quantiser
      {"restart.jpg", 8},
      {"progressive.jpg", 8},
      {"grey_odd.jpg", 8},
      {"ycck.jpg", 32},          // four inks, made true colour row by row
      {"cmyk.jpg", 8},           // the same on a palette screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.screen) + " bits");
    screen_ = c.screen;
    JpegImage jpeg;
    jpeg.LoadFromFile(FixturePath(c.name));
    Bitmap whole;
    jpeg.Decode(whole, c.screen);
    const std::string expected = BmpFileOf(whole);
    whole.Clear();

    ASSERT_NO_THROW(Convert(c.name));
    const std::string file = Wallpaper();
    ASSERT_EQ(file.size(), expected.size());
    size_t first = 0;
    while (first < file.size() && file[first] == expected[first]) ++first;
    EXPECT_EQ(first, file.size()) << "the bytes differ first at " << first;
    EXPECT_FALSE(PathExists(WallpaperPath() + ".tmp"));
  }
  // The fixtures are what their comments say.
  const std::string restart = ReadBytes(FixturePath("restart.jpg"));
  EXPECT_NE(restart.find("\xFF\xDD"), std::string::npos) << "no restart interval";
  EXPECT_NE(restart.find("\xFF\xD0"), std::string::npos) << "no restart marker";
  screen_ = 32;
  ASSERT_NO_THROW(Convert("restart.jpg"));
  EXPECT_GT(Wallpaper().size(), BmpFileRows::BlockBytes);
}

TEST_F(RenderJpegTest, WideConversionHasTheExactBmpLayout) {
  ASSERT_NO_THROW(Convert("wide.jpg"));
  const std::string f = Wallpaper();
  ASSERT_EQ(f.size(), 30094u);
  EXPECT_EQ(f.substr(0, 2), "BM");
  EXPECT_EQ(Field32(f, 2), 30094u);   // file size
  EXPECT_EQ(Field16(f, 6), 0);        // reserved
  EXPECT_EQ(Field16(f, 8), 0);        // reserved
  EXPECT_EQ(Field32(f, 10), 54u);     // pixel data offset
  EXPECT_EQ(Field32(f, 14), 40u);     // BITMAPINFOHEADER
  EXPECT_EQ(Field32(f, 18), 1001u);   // width
  EXPECT_EQ(Field32(f, 22), 10u);     // height, positive: bottom-up
  EXPECT_EQ(Field16(f, 26), 1);       // planes
  EXPECT_EQ(Field16(f, 28), 24);      // bits per pixel
  EXPECT_EQ(Field32(f, 30), 0u);      // BI_RGB
  EXPECT_EQ(Field32(f, 34), 30040u);  // pixel data size
  EXPECT_EQ(Field32(f, 38), 0u);
  EXPECT_EQ(Field32(f, 42), 0u);
  EXPECT_EQ(Field32(f, 46), 0u);
  EXPECT_EQ(Field32(f, 50), 0u);
  // Rows of 3004 bytes: 3003 of pixels and one zero byte.
  for (int row = 0; row < 10; ++row) EXPECT_EQ(f[54 + 3004 * row + 3003], '\0') << row;
  // The first stored row is the picture's bottom one, where blue is
  // strongest (225 in the pattern), the last the top one (0)
  // (blurred by the halved colour resolution: 211 and 12 come out).
  EXPECT_NEAR(static_cast<uint8_t>(f[54]), 225, 20);
  EXPECT_NEAR(static_cast<uint8_t>(f[54 + 3004 * 9]), 0, 20);
}

TEST_F(RenderJpegTest, GreyscaleBecomesEightBitsWithAGreyColourTable) {
  for (int screen : {32, 8}) {
    SCOPED_TRACE(screen);
    screen_ = screen;
    ASSERT_NO_THROW(Convert("grey.jpg"));
    const std::string f = Wallpaper();
    const uint32_t colours = Field32(f, 46);
    EXPECT_EQ(Field16(f, 28), 8);
    EXPECT_EQ(colours, 236u);  // the one-pass grey quantiser's table is always full
    EXPECT_EQ(Field32(f, 10), 54 + 4 * colours);
    EXPECT_EQ(Field32(f, 34), 40u * 30u);  // rows of 40 bytes, already a multiple of 4
    EXPECT_EQ(Field32(f, 2), f.size());
    EXPECT_EQ(f.size(), 54 + 4 * colours + 1200);
    const Picture ours = ParseBmpPicture(f);
    for (size_t i = 0; i < ours.palette.size(); ++i) {
      EXPECT_EQ(ours.palette[i].r, ours.palette[i].g) << i;
      EXPECT_EQ(ours.palette[i].r, ours.palette[i].b) << i;
      EXPECT_EQ(f[54 + 4 * i + 3], '\0') << i;
    }
    for (int index : ours.indices) ASSERT_LT(index, static_cast<int>(colours));
    // 236 levels are about 1.08 apart, and the dithering spreads the
    // rounding over neighbours: a level or two from the full decoding, and
    // the same as the independent decoder's own quantisation to 236 levels.
    const Picture full = ParseBmpPicture(ReadBytes(FixturePath("grey.ref.bmp")));
    EXPECT_LE(MaxDifference(ours, full), 3);
    const Picture quantised = ParseBmpPicture(ReadBytes(FixturePath("grey.q236.ref.bmp")));
    EXPECT_LE(MaxDifference(ours, quantised), 2);
    EXPECT_LT(MeanDifference(ours, quantised), 0.5);
  }
}

TEST_F(RenderJpegTest, PaletteScreenGetsAtMost236Colours) {
  screen_ = 8;
  ASSERT_NO_THROW(Convert("colour.jpg"));
  const std::string f = Wallpaper();
  const uint32_t colours = Field32(f, 46);
  EXPECT_EQ(Field16(f, 28), 8);
  EXPECT_EQ(colours, 236u);  // a colourful picture fills the table
  EXPECT_EQ(Field32(f, 10), 54 + 4 * colours);
  EXPECT_EQ(Field32(f, 34), 64u * 48u);
  EXPECT_EQ(f.size(), 54 + 4 * colours + 64 * 48);
  const Picture ours = ParseBmpPicture(f);
  std::set<int> used(ours.indices.begin(), ours.indices.end());
  ASSERT_FALSE(used.empty());
  EXPECT_LT(*used.rbegin(), static_cast<int>(colours));
  EXPECT_GT(used.size(), 64u);  // a real quantisation of a colourful picture
  // The independent decoder's own quantisation to 236 colours (same
  // two-pass quantiser, same dithering) gives the same picture.
  const Picture reference = ParseBmpPicture(ReadBytes(FixturePath("colour.q236.ref.bmp")));
  EXPECT_LT(MeanDifference(ours, reference), 0.5);
}

TEST_F(RenderJpegTest, PaletteHoldsOnlyTheColoursTheQuantiserChose) {
  screen_ = 8;
  ASSERT_NO_THROW(Convert("flat.jpg"));
  const std::string f = Wallpaper();
  const uint32_t colours = Field32(f, 46);
  EXPECT_GE(colours, 1u);
  EXPECT_LE(colours, 8u);
  EXPECT_EQ(Field32(f, 10), 54 + 4 * colours);
  EXPECT_EQ(f.size(), 54 + 4 * colours + 16 * 16);
  // The quantiser's histogram counts colours in cells of 8 levels of red
  // and blue and 4 of green, and picks a cell's centre.
  int worst = 0;
  for (const Rgb& pixel : ParseBmpPicture(f).pixels)
    worst = std::max({worst, std::abs(pixel.r - 200), std::abs(pixel.g - 100), std::abs(pixel.b - 50)});
  EXPECT_LE(worst, 8);
}

// Whether target is source resampled by picking: every target row is one
// source row, every target column one source column, each near its
// proportional place. An averaging stretch makes colours of neither.
testing::AssertionResult PickedFrom(const Picture& source, const Picture& target) {
  // The source pixels under target pixel `at`, and one more on each side.
  auto candidates = [](int at, int from, int to) {
    std::vector<int> list;
    const int first = static_cast<int>(static_cast<int64_t>(at) * from / to) - 1;
    const int last = static_cast<int>((static_cast<int64_t>(at + 1) * from + to - 1) / to);
    for (int c = first; c <= last; ++c)
      if (c >= 0 && c < from) list.push_back(c);
    return list;
  };
  std::vector<int> rowOf(static_cast<size_t>(target.height), -1);
  for (int y = 0; y < target.height; ++y) {
    for (int r : candidates(y, source.height, target.height)) {
      bool fits = true;
      for (int x = 0; x < target.width && fits; ++x) {
        bool any = false;
        for (int c : candidates(x, source.width, target.width))
          any = any || target.At(x, y) == source.At(c, r);
        fits = any;
      }
      if (fits) {
        rowOf[static_cast<size_t>(y)] = r;
        break;
      }
    }
    if (rowOf[static_cast<size_t>(y)] < 0) return testing::AssertionFailure() << "row " << y << " is no source row";
  }
  for (int x = 0; x < target.width; ++x) {
    bool found = false;
    for (int c : candidates(x, source.width, target.width)) {
      bool fits = true;
      for (int y = 0; y < target.height && fits; ++y)
        fits = target.At(x, y) == source.At(c, rowOf[static_cast<size_t>(y)]);
      found = found || fits;
    }
    if (!found) return testing::AssertionFailure() << "column " << x << " is no source column";
  }
  return testing::AssertionSuccess();
}

// Whether target is source resampled by averaging: each channel of every
// target pixel within the range of the source pixels its area covers.
testing::AssertionResult AveragedFrom(const Picture& source, const Picture& target) {
  auto covered = [](int at, int from, int to, int& first, int& last) {
    first = static_cast<int>(static_cast<int64_t>(at) * from / to);
    last = static_cast<int>((static_cast<int64_t>(at + 1) * from + to - 1) / to) - 1;
  };
  for (int y = 0; y < target.height; ++y) {
    int y0, y1;
    covered(y, source.height, target.height, y0, y1);
    for (int x = 0; x < target.width; ++x) {
      int x0, x1;
      covered(x, source.width, target.width, x0, x1);
      Rgb low = {255, 255, 255}, high = {0, 0, 0};
      for (int r = y0; r <= y1; ++r)
        for (int c = x0; c <= x1; ++c) {
          const Rgb& p = source.At(c, r);
          low = {std::min(low.r, p.r), std::min(low.g, p.g), std::min(low.b, p.b)};
          high = {std::max(high.r, p.r), std::max(high.g, p.g), std::max(high.b, p.b)};
        }
      const Rgb& got = target.At(x, y);
      if (got.r < low.r || got.r > high.r || got.g < low.g || got.g > high.g || got.b < low.b || got.b > high.b)
        return testing::AssertionFailure() << "pixel " << x << ", " << y << " is no average of the pixels it covers";
    }
  }
  return testing::AssertionSuccess();
}

TEST_F(RenderJpegTest, FitStretchesToExactlyTheRectangleByAveragingPixels) {
  const struct {
    const char* name;
    int w, h;
  } cases[] = {
      {"colour.jpg", 200, 150},  // enlarged
      {"colour.jpg", 37, 300},   // squeezed one way, stretched the other
      {"wide.jpg", 200, 150},    // 1001 x 10: proportions far from the box's
      {"grey.jpg", 200, 150},
      {"progressive.jpg", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    JpegImage jpeg;
    jpeg.LoadFromFile(FixturePath(c.name));
    Bitmap decoded;
    jpeg.Decode(decoded, screen_);
    const Picture source = FromBitmap(decoded);

    ASSERT_NO_THROW(Fit(FixturePath(c.name), c.w, c.h));
    EXPECT_EQ(image_.Width(), c.w);
    EXPECT_EQ(image_.Height(), c.h);
    EXPECT_EQ(image_.BitsPerPixel(), 24);
    EXPECT_TRUE(AveragedFrom(source, FromBitmap(image_)));
  }
  EXPECT_FALSE(PathExists(WallpaperPath()));  // fit mode writes no file
}

TEST_F(RenderJpegTest, FitOnAPaletteScreenKeepsThePicturesColours) {
  // Averaging (HALFTONE) only where the screen has fewer bits than the
  // decoded picture's 8. (This Wine's HALFTONE picks pixels all the same,
  // so the mode is read back from the canvas.)
  const struct {
    int screen;
    const char* name;
    int mode;
  } cases[] = {
      {8, "colour.jpg", COLORONCOLOR},
      {8, "grey.jpg", COLORONCOLOR},
      {4, "colour.jpg", HALFTONE},
      {1, "grey.jpg", HALFTONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.screen) + " bits");
    screen_ = c.screen;
    JpegImage jpeg;
    jpeg.LoadFromFile(FixturePath(c.name));
    Bitmap decoded;
    jpeg.Decode(decoded, c.screen);
    ASSERT_EQ(decoded.BitsPerPixel(), 8);
    ASSERT_NO_THROW(Fit(FixturePath(c.name), 200, 150));
    EXPECT_EQ(image_.Width(), 200);
    EXPECT_EQ(image_.Height(), 150);
    EXPECT_EQ(image_.BitsPerPixel(), 8);
    EXPECT_EQ(GetStretchBltMode(image_.Canvas()), c.mode);
    if (c.mode == COLORONCOLOR) {
      EXPECT_TRUE(PickedFrom(FromBitmap(decoded), FromBitmap(image_)));
    }
  }
}

TEST_F(RenderJpegTest, CmykAndYcckShowTheirColoursLikeImageMagicksConversion) {
  // ImageMagick decodes with the same release of libjpeg, the same inverse
  // DCT and upsampling, then converts each pixel from its four inks; a unit
  // of the decode (another vector unit) or of the rounding apart at most
  // (none was here).
  // On a palette screen the four inks go through no quantiser of libjpeg's:
  // the picture stays true colour there too.
  for (const char* name : {"ycck", "ycck_subsampled", "cmyk", "cmyk_unmarked"}) {
    for (int screen : {32, 8}) {
      SCOPED_TRACE(std::string(name) + " on " + std::to_string(screen) + " bits");
      screen_ = screen;
      ASSERT_NO_THROW(Convert(std::string(name) + ".jpg"));
      const Picture ours = ParseBmpPicture(Wallpaper());
      const Picture reference = ParseBmpPicture(ReadBytes(FixturePath(std::string(name) + ".ref.bmp")));
      EXPECT_EQ(ours.bits, 24);
      EXPECT_LE(MaxDifference(ours, reference), 2);
      EXPECT_LT(MeanDifference(ours, reference), 0.5);
    }
  }
  // The preview's and the viewer's fit shows the same picture, stretched.
  screen_ = 32;
  JpegImage jpeg;
  jpeg.LoadFromFile(FixturePath("ycck.jpg"));
  Bitmap decoded;
  jpeg.Decode(decoded, 32);
  EXPECT_LE(MaxDifference(FromBitmap(decoded), ParseBmpPicture(ReadBytes(FixturePath("ycck.ref.bmp")))), 2);
  ASSERT_NO_THROW(Fit(FixturePath("ycck.jpg"), 200, 150));
  EXPECT_TRUE(AveragedFrom(FromBitmap(decoded), FromBitmap(image_)));
  // On a palette screen the true-colour picture is averaged down, as any
  // colour picture the screen cannot show: its colours on the whole stay.
  screen_ = 8;
  ASSERT_NO_THROW(Fit(FixturePath("ycck.jpg"), 200, 150));
  EXPECT_EQ(image_.Width(), 200);
  EXPECT_EQ(image_.Height(), 150);
  EXPECT_EQ(GetStretchBltMode(image_.Canvas()), HALFTONE);
  const Rgb fitted = MeanColour(FromBitmap(image_)), original = MeanColour(FromBitmap(decoded));
  EXPECT_NEAR(fitted.r, original.r, 8);
  EXPECT_NEAR(fitted.g, original.g, 8);
  EXPECT_NEAR(fitted.b, original.b, 8);
}

// The conversion writes the files it is handed, wherever they are, and
// nothing in the program's folder; the depth it is given decides the
// file's form whatever the screen has.
TEST_F(RenderJpegTest, ConversionWritesTheFilesItIsHandedAtTheDepthItIsGiven) {
  TempFolder elsewhere;
  const WallpaperFiles files{elsewhere / "Desk.bmp", elsewhere / "Desk2.bmp"};
  const struct {
    int depth;
    uint16_t bits;  // of the file written
  } cases[] = {{8, 8}, {32, 24}, {16, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    EXPECT_EQ(ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, files, c.depth, 0), files.first);
    const std::string written = ReadBytes(files.first);
    ASSERT_TRUE(BmpFileWhole(written));
    uint16_t bits = 0;
    std::memcpy(&bits, written.data() + 28, 2);
    EXPECT_EQ(bits, c.bits);
    EXPECT_FALSE(PathExists(files.second));
    EXPECT_FALSE(PathExists(WallpaperPath()));
  }
  {
    FileHandle holder(CreateFileA(files.first.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_EQ(ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, files, 32, 0), files.second);
  }
  EXPECT_TRUE(BmpFileWhole(ReadBytes(files.second)));
  EXPECT_FALSE(PathExists(WallpaperPath()));
}

TEST_F(RenderJpegTest, RenderingForTheScreenKeepsAPaletteOnlyAtThePaletteDepthGiven) {
  const struct {
    int depth;
    int bits;
  } cases[] = {{8, 8}, {16, 24}, {32, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    RenderPictureForScreen(FixturePath("colour.jpg"), PictureFormat::Jpeg, 40, 30, c.depth, 0, image_);
    EXPECT_EQ(image_.Width(), 40);
    EXPECT_EQ(image_.Height(), 30);
    EXPECT_EQ(image_.BitsPerPixel(), c.bits);
  }
  EXPECT_FALSE(PathExists(WallpaperPath()));
}

TEST_F(RenderJpegTest, SecondConversionReplacesTheFirstCompletely) {
  ASSERT_NO_THROW(Convert("colour.jpg"));
  const std::string alone = Wallpaper();
  ASSERT_NO_THROW(Convert("wide.jpg"));
  ASSERT_EQ(Wallpaper().size(), 30094u);
  ASSERT_NO_THROW(Convert("colour.jpg"));  // smaller than the file it replaces
  EXPECT_EQ(Wallpaper().size(), 64u * 3 * 48 + 54);
  EXPECT_EQ(Wallpaper(), alone);
}

TEST_F(RenderJpegTest, FailuresNameTheFileOrLibjpegsCode) {
  const std::string absent = folder_ / "absent.jpg";
  const struct {
    std::string path;
    const char* kind;
    std::string message;
  } cases[] = {
      {absent, "EFOpenError", "Cannot open file " + absent},
      {folder_.Path() + "..\\", "EFOpenError", "Cannot open file " + folder_.Path() + "..\\"},
      // Text after the start marker, no marker ever: the file ends early.
      {FixturePath("damaged.jpg"), "EJPEG", Code(JWRN_JPEG_EOF)},
      {FixturePath("empty.jpg"), "EJPEG", Code(JERR_INPUT_EMPTY)},
      {FixturePath("bitmap.jpg"), "EJPEG", Code(JERR_NO_SOI)},
  };
  WriteBytes(WallpaperPath(), "the earlier wallpaper");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (bool convert : {true, false}) {
      Failure failure = FailureThrownBy([&] { Render(c.path, 200, 150, convert); });
      EXPECT_EQ(FailureKindName(failure.Kind()), c.kind);
      EXPECT_EQ(failure.Message(), c.message);
    }
    EXPECT_EQ(Wallpaper(), "the earlier wallpaper");
  }
}

// Folders hold both wallpaper files' names: the picture goes nowhere.
TEST_F(RenderJpegTest, WallpaperFileThatCannotBeCreatedIsReported) {
  ASSERT_TRUE(CreateDirectoryA(WallpaperPath().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((folder_ / "Wallpaper2.bmp").c_str(), nullptr));
  Failure failure = FailureThrownBy([&] { Convert("colour.jpg"); });
  EXPECT_EQ(FailureKindName(failure.Kind()), "EFCreateError");
  EXPECT_EQ(failure.Message(), "Cannot create file " + ProgramDir() + "Wallpaper.bmp");
}

// ---- Hostile and damaged input ----

TEST_F(RenderJpegTest, ScanCountIsBounded) {
  const std::string path = folder_ / "scans.jpg";
  WriteBytes(path, JpegWithScans(JpegImage::MaxScans));
  EXPECT_NO_THROW(ConvertPath(path));
  for (int scans : {JpegImage::MaxScans + 1, 5000}) {
    WriteBytes(path, JpegWithScans(scans));
    Failure failure = FailureThrownBy([&] { ConvertPath(path); });
    EXPECT_EQ(FailureKindName(failure.Kind()), "EJPEG") << scans;
    EXPECT_EQ(failure.Message(), Code(JERR_BAD_SCAN_SCRIPT)) << scans;
  }
}

TEST_F(RenderJpegTest, ScansTimesAreaIsBounded) {
  // An arithmetic-coded progressive file of 5 KB that declares 9440 x 9440
  // pixels and repeats its last scan: each scan costs the whole area.
  // Within the bound of 100 megapixels in 20 scans it would decode for
  // minutes; beyond it, it ends when the scan that crosses it begins.
  const std::string path = folder_ / "work.jpg";
  const uint64_t area = uint64_t{9440} * 9440;
  WriteBytes(path, JpegWithSize(JpegWithScans(490, "arithmetic.jpg"), 9440, 9440));
  Failure failure = FailureThrownBy([&] { ConvertPath(path); });
  EXPECT_EQ(FailureKindName(failure.Kind()), "EJPEG");
  EXPECT_EQ(failure.Message(), Code(JERR_BAD_SCAN_SCRIPT));
  EXPECT_GT(area * 490, JpegImage::MaxScanPixels);

  // Its first scans alone, fewer than the bound allows, pass the bound:
  // decoded, their data (of the 64 x 48 pixels they were made for) prove
  // damaged for the size the file declares, not too much work.
  const int within = static_cast<int>(JpegImage::MaxScanPixels / area);
  WriteBytes(path, JpegWithSize(JpegWithScans(within, "arithmetic.jpg"), 9440, 9440));
  const Failure damaged = FailureThrownBy([&] { ConvertPath(path); });
  EXPECT_EQ(static_cast<int>(damaged.Problem()), static_cast<int>(PictureProblem::Damaged)) << damaged.Message();
  EXPECT_NE(damaged.Message(), Code(JERR_BAD_SCAN_SCRIPT));
}

TEST_F(RenderJpegTest, DecodeMemoryIsBounded) {
  const std::string colour = ReadBytes(FixturePath("colour.jpg"));
  const std::string progressive = ReadBytes(FixturePath("progressive.jpg"));
  const std::string path = folder_ / "huge.jpg";
  const struct {
    const std::string* base;
    int w, h;
    int code;
    // Shown in a 200 x 150 box on a true-colour screen the picture is
    // decoded at an eighth of its size, and its rows count so: the
    // failure then, 0 for none, -1 for one of its made-up data only.
    int shownSmaller;
  } cases[] = {
      // A picture of 12 GB is refused before libjpeg allocates anything;
      // at an eighth (200 MB) it is within the bound.
      {&colour, 65500, 65500, JERR_OUT_OF_MEMORY, -1},
      // A progressive file's coefficients are kept at the picture's own
      // size at any scale: libjpeg refuses them.
      {&progressive, 65500, 65500, JERR_OUT_OF_MEMORY, JERR_OUT_OF_MEMORY},
      // 300 MB of picture alone would do; the coefficients that libjpeg
      // keeps for a progressive file come on top, and libjpeg refuses them
      // within what the picture leaves of the bound. At an eighth the
      // picture leaves room for them, and what fails is its made-up data,
      // which end long before its rows: a damaged picture.
      {&progressive, 10000, 10000, JERR_NO_BACKING_STORE, -1},
  };
  // The conversion holds no picture, but its rows are counted all the
  // same: it fails alike, before the old wallpaper is touched.
  WriteBytes(WallpaperPath(), "the earlier wallpaper");
  for (const auto& c : cases) {
    WriteBytes(path, JpegWithSize(*c.base, c.w, c.h));
    for (int screen : {24, 8}) {
      for (bool convert : {false, true}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(screen) + " bits" +
                     (convert ? ", converted" : ", fitted"));
        screen_ = screen;
        Failure failure = FailureThrownBy([&] { Render(path, 200, 150, convert); });
        if (!convert && screen > 8 && c.shownSmaller <= 0) {
          if (c.shownSmaller == 0) {
            EXPECT_EQ(KindOf(failure), "none");
          }
          if (c.shownSmaller < 0) {
            EXPECT_EQ(KindOf(failure), "EJPEG");
          }
          EXPECT_NE(failure.Message(), Code(JERR_OUT_OF_MEMORY));
          EXPECT_NE(failure.Message(), Code(JERR_NO_BACKING_STORE));
          continue;
        }
        EXPECT_EQ(FailureKindName(failure.Kind()), "EJPEG");
        EXPECT_EQ(failure.Message(), Code(!convert && screen > 8 ? c.shownSmaller : c.code));
        EXPECT_EQ(Wallpaper(), "the earlier wallpaper");
        EXPECT_FALSE(PathExists(WallpaperPath() + ".tmp"));
      }
    }
  }
}

// A file whose single scan is followed by the start of another: libjpeg
// gives every row (the rest of a scan cut short in grey) and fails only
// when the decode is finished, JERR_EOI_EXPECTED, after the conversion has
// written all its rows but not yet its headers. cut: how much of the
// scan's data stays, in per cent.
std::string WithASecondScan(const std::string& jpeg, int cut) {
  const size_t sos = jpeg.find("\xFF\xDA");
  if (sos == std::string::npos || jpeg.size() < sos + 4) return "";
  const size_t length = static_cast<uint8_t>(jpeg[sos + 2]) << 8 | static_cast<uint8_t>(jpeg[sos + 3]);
  const size_t data = sos + 2 + length, end = jpeg.size() - 2;  // before its end marker
  const std::string header = jpeg.substr(sos, 2 + length);
  return jpeg.substr(0, data + (end - data) * static_cast<size_t>(cut) / 100) + header + "\xFF\xD9";
}

// Takes the decoder's rows, counts them, and fails at row failAt.
class CountedRows : public RowSink {
 public:
  explicit CountedRows(int width, int failAt = -1) : row_(static_cast<size_t>(width) * 3), failAt_(failAt) {}
  uint8_t* Place(int) override { return row_.data(); }
  void Filled(int y) override {
    if (y == failAt_) ThrowFailure(FailureKind::FileError, "the receiver fails");
    ++filled_;
  }
  int Count() const { return filled_; }

 private:
  std::vector<uint8_t> row_;
  int failAt_;
  int filled_ = 0;
};

TEST_F(RenderJpegTest, ADecodeFailingAfterItsRowsLeavesTheOldWallpaperWhole) {
  const std::string path = folder_ / "second_scan.jpg";
  const std::string restart = ReadBytes(FixturePath("restart.jpg"));
  ASSERT_NO_THROW(Convert("colour.jpg"));
  const std::string old = Wallpaper();
  // The whole scan: every row comes before the failure. Half of it: the
  // data break off at the second scan's marker, halfway down the rows (the
  // rows on a palette screen come after the whole picture was read).
  const struct {
    int cut;
    int code;
  } cuts[] = {{100, JERR_EOI_EXPECTED}, {50, JWRN_HIT_MARKER}};
  for (const auto& [cut, code] : cuts) {
    WriteBytes(path, WithASecondScan(restart, cut));
    for (int screen : {32, 8}) {
      SCOPED_TRACE(std::to_string(cut) + " % of the scan, on " + std::to_string(screen) + " bits");
      screen_ = screen;
      JpegImage jpeg;
      jpeg.LoadFromFile(path);
      CountedRows rows(1201);
      const Failure late = FailureThrownBy([&] {
        jpeg.StartDecode(screen);
        jpeg.FinishDecode(rows);
      });
      EXPECT_EQ(late.Message(), Code(code));
      if (cut == 100) {
        EXPECT_EQ(rows.Count(), 500);
      } else {
        EXPECT_LT(rows.Count(), screen == 8 ? 1 : 300);
        EXPECT_GT(rows.Count(), screen == 8 ? -1 : 200);
      }

      const Failure failure = FailureThrownBy([&] { ConvertPath(path); });
      EXPECT_EQ(FailureKindName(failure.Kind()), "EJPEG");
      EXPECT_EQ(failure.Message(), Code(code));
      const std::string now = Wallpaper();
      EXPECT_TRUE(now == old) << now.size() << " bytes, " << old.size() << " before";
      EXPECT_FALSE(PathExists(WallpaperPath() + ".tmp"));
    }
  }

  // A receiver that fails midway ends the decode with its own failure; the
  // picture decodes again afterwards, whole.
  JpegImage jpeg;
  jpeg.LoadFromFile(FixturePath("restart.jpg"));
  jpeg.StartDecode(32);
  CountedRows failing(jpeg.Form().width, 250);
  EXPECT_EQ(FailureThrownBy([&] { jpeg.FinishDecode(failing); }).Message(), "the receiver fails");
  EXPECT_EQ(failing.Count(), 250);
  EXPECT_FALSE(jpeg.Decoding());
  jpeg.StartDecode(32);
  CountedRows whole(jpeg.Form().width);
  EXPECT_NO_THROW(jpeg.FinishDecode(whole));
  EXPECT_EQ(whole.Count(), 500);
}

// Another program holds "Wallpaper.bmp" open, sharing its reading and
// writing but not its removal: the swap cannot be made, and the file it
// holds keeps its old bytes, whole; the new picture, decoded a second time,
// is swapped in whole as "Wallpaper2.bmp" beside it, with the bytes the
// file would have had. Windows and Wine refuse the swap alike here; a
// holder that shared the removal too would let Windows swap the file,
// where Wine's replace still fails. Without the holder the conversion goes
// to "Wallpaper.bmp" again.
TEST_F(RenderJpegTest, AWallpaperHeldOpenKeepsItsBytesAndTheNewOneGoesBesideIt) {
  const struct {
    const char* name;
    int screen;
  } cases[] = {{"restart.jpg", 32}, {"colour.jpg", 32}, {"colour.jpg", 8}, {"grey_odd.jpg", 8}, {"progressive.jpg", 8}};
  const std::string beside = folder_ / "Wallpaper2.bmp";
  // Each case starts from the files the one before it left, larger or
  // smaller than its own.
  std::string old = "the earlier wallpaper";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.screen) + " bits");
    screen_ = c.screen;
    ASSERT_NO_THROW(Convert(c.name));
    const std::string expected = Wallpaper();
    ASSERT_TRUE(BmpFileWhole(expected));
    WriteBytes(WallpaperPath(), old);
    {
      FileHandle holder(CreateFileA(WallpaperPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(holder);
      ASSERT_NO_THROW(Convert(c.name));
      // The holder reads the old file, untouched.
      std::string seen(old.size() + 1, '\0');
      DWORD got = 0;
      ASSERT_TRUE(ReadFile(holder.Get(), seen.data(), static_cast<DWORD>(seen.size()), &got, nullptr));
      seen.resize(got);
      EXPECT_TRUE(seen == old) << got << " bytes, " << old.size() << " expected";
    }
    EXPECT_TRUE(Wallpaper() == old);
    const std::string now = ReadBytes(beside);
    EXPECT_TRUE(now == expected) << now.size() << " bytes, " << expected.size() << " expected";
    EXPECT_FALSE(PathExists(WallpaperPath() + ".tmp"));
    EXPECT_FALSE(PathExists(beside + ".tmp"));
    old = expected;
  }
  ASSERT_NO_THROW(Convert("colour.jpg"));
  EXPECT_TRUE(BmpFileWhole(Wallpaper()));
  EXPECT_NE(Wallpaper(), old);
}

TEST_F(RenderJpegTest, DamagedInputConvertsOrFailsCleanly) {
  const std::vector<DamagedJpeg> inputs = DamagedJpegCorpus();
  const std::string path = folder_ / "damaged.jpg";
  int converted = 0, failed = 0;
  for (const DamagedJpeg& input : inputs) {
    SCOPED_TRACE(input.name);
    WriteBytes(path, input.bytes);
    for (bool convert : {true, false}) {
      image_.Clear();
      try {
        Render(path, 50, 40, convert);
        ++converted;
        // A conversion leaves its picture in the file, a fit in the bitmap.
        EXPECT_EQ(image_.Empty(), convert);
        if (convert) {
          EXPECT_TRUE(BmpFileWhole(Wallpaper()));
        }
      } catch (const Failure& failure) {
        ++failed;
        EXPECT_TRUE(FailureKindName(failure.Kind()) == "EJPEG" || FailureKindName(failure.Kind()) == "EOutOfMemory")
            << FailureKindName(failure.Kind()) << ": " << failure.Message();
      }
    }
  }
  // Both outcomes occur: the table reaches the decoder's error paths and
  // also its recovery from damaged data.
  EXPECT_GT(converted, 100);
  EXPECT_GT(failed, 100);
}

}  // namespace

// Where the desktop cannot place the wallpaper itself, the file holds the
// picture placed at the screen's size (24 bits whatever the screen's
// depth): the flat 16 x 16 picture fitted on a 24 x 12 screen is a square
// of 12 from column 6 on the background, filled it covers the screen; Auto
// fits a square on a screen twice as wide. The picture's own size comes
// back for the desktop's values.
TEST_F(RenderJpegTest, PlacedConversionFitsOrFillsThePictureAtTheScreensSize) {
  const Rgb background = {10, 20, 30}, flat = {200, 100, 50};
  const struct {
    Placement placement;
    int firstPicture, lastPicture;  // columns
  } cases[] = {{Placement::Fit, 6, 17}, {Placement::Fill, 0, 23}, {Placement::Auto, 6, 17}};
  for (const int depth : {24, 8}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(depth) + " bits, placement " + std::to_string(static_cast<int>(c.placement)));
      WallpaperLayout layout;
      layout.placed = true;
      layout.placement = c.placement;
      layout.screen = {24, 12};
      layout.background = RGB(background.r, background.g, background.b);
      PictureSize size;
      ConvertPictureToWallpaper(FixturePath("flat.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), depth, 0, layout, &size);
      EXPECT_EQ(size.width, 16);
      EXPECT_EQ(size.height, 16);
      const BmpFile file = ParseBmp(Wallpaper());
      ASSERT_EQ(file.pixels.problem, "");
      EXPECT_EQ(file.layoutProblem, "");
      EXPECT_EQ(file.bits, 24);
      ASSERT_EQ(file.pixels.width, 24);
      ASSERT_EQ(file.pixels.height, 12);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) {
          const Rgb& at = file.pixels.At(x, y);
          if (x < c.firstPicture || x > c.lastPicture) {
            EXPECT_EQ(at, background) << x << ", " << y;
          } else {
            EXPECT_NEAR(at.r, flat.r, 4) << x << ", " << y;
            EXPECT_NEAR(at.g, flat.g, 4) << x << ", " << y;
            EXPECT_NEAR(at.b, flat.b, 4) << x << ", " << y;
          }
        }
    }
  }
  // Not placed: the picture at its own size.
  PictureSize size;
  ConvertPictureToWallpaper(FixturePath("flat.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), 24, 0, WallpaperLayout{}, &size);
  EXPECT_EQ(size.width, 16);
  const BmpFile file = ParseBmp(Wallpaper());
  EXPECT_EQ(file.pixels.width, 16);
  EXPECT_EQ(file.pixels.height, 16);
}
