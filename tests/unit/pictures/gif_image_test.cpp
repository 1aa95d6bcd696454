#include "core/pictures/gif_image.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/platform/failure.h"
#include "support/captured_rows.h"
#include "support/format_fixtures.h"
#include "support/fixtures.h"
#include "support/screen.h"
#include "support/temp_folder.h"

namespace {

Pixels DecodeGif(const std::string& path, COLORREF background = kFixtureDesktop) {
  GifImage gif;
  gif.LoadFromFile(path);
  return DecodeRows(gif, 24, background);
}

std::string Word(unsigned value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// A GIF file of a screen and one frame of the sizes given, with a
// two-colour map (white, black) and the data of a single pixel of white:
// a frame of more pixels runs out of data.
std::string MakeGif(unsigned screenWidth, unsigned screenHeight, unsigned frameWidth, unsigned frameHeight,
                    unsigned left = 0, unsigned top = 0) {
  return "GIF89a" + Word(screenWidth) + Word(screenHeight) + std::string("\x80\0\0\xFF\xFF\xFF\0\0\0", 9) + "," +
         Word(left) + Word(top) + Word(frameWidth) + Word(frameHeight) + std::string("\0\x02\x02\x44\x01\0;", 8);
}

}  // namespace

TEST(GifImage, DecodesTheFirstFrameAsImageMagickDoes) {
  for (const char* name : {"gif_still", "gif_transparent", "gif_interlaced", "gif_animated"}) {
    SCOPED_TRACE(name);
    GifImage gif;
    ASSERT_NO_THROW(gif.LoadFromFile(FormatFixture(std::string(name) + ".gif")));
    EXPECT_EQ(gif.Width(), 64);
    EXPECT_EQ(gif.Height(), 48);
    Pixels ours;
    ASSERT_NO_THROW(ours = DecodeRows(gif, 8, kFixtureDesktop));
    EXPECT_EQ(gif.Form().bitsPerPixel, 24);
    EXPECT_FALSE(gif.Decoding());
    EXPECT_EQ(MaxChannelDifference(ours, FormatReference(name)), 0);
  }
}

TEST(GifImage, ShowsTheBackgroundWhereTheFrameIsTransparentOrAbsent) {
  // gif_animated's first frame covers (12, 9) to (51, 38) of its screen;
  // gif_transparent is transparent where its alpha was below half, at
  // (0, 0) among others, and opaque in rows 8 to 15.
  const Pixels animated = DecodeGif(FormatFixture("gif_animated.gif"), RGB(1, 2, 3));
  const Pixels transparent = DecodeGif(FormatFixture("gif_transparent.gif"), RGB(1, 2, 3));
  ASSERT_EQ(animated.problem, "");
  ASSERT_EQ(transparent.problem, "");
  const Rgb background = {1, 2, 3};
  for (auto [x, y] : {std::pair{0, 0}, {11, 20}, {52, 20}, {30, 8}, {30, 39}, {63, 47}})
    EXPECT_EQ(animated.At(x, y), background) << x << "," << y;
  for (auto [x, y] : {std::pair{12, 9}, {51, 38}, {30, 20}})
    EXPECT_NE(animated.At(x, y), background) << x << "," << y;
  EXPECT_EQ(transparent.At(0, 0), background);
  EXPECT_NE(transparent.At(8, 8), background);
}

TEST(GifImage, RefusesAScreenOrFrameBeyondTheBoundsFromItsHeader) {
  struct Case {
    const char* name;
    unsigned screenWidth, screenHeight, frameWidth, frameHeight;
  } cases[] = {
      {"a screen of 65535 x 65535", 65535, 65535, 1, 1},
      {"a screen of 20000 x 10000", 20000, 10000, 1, 1},
      {"a frame of 65535 x 65535 on a small screen", 10, 10, 65535, 65535},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "claimed.gif";
    WriteBytes(path, MakeGif(c.screenWidth, c.screenHeight, c.frameWidth, c.frameHeight));
    GifImage gif;
    ASSERT_NO_THROW(gif.LoadFromFile(path));
    const Failure failure = FailureThrownBy([&] { gif.StartDecode(24, kFixtureDesktop); });
    EXPECT_EQ(KindOf(failure), "EGIF");
    EXPECT_EQ(failure.Message(), "GIF error: picture too large");
    EXPECT_FALSE(gif.Decoding());
  }
}

TEST(GifImage, DecodesASinglePixelAndAFrameBeyondItsScreen) {
  TempFolder folder;
  WriteBytes(folder / "one.gif", MakeGif(1, 1, 1, 1));
  const Pixels one = DecodeGif(folder / "one.gif");
  ASSERT_EQ(one.problem, "");
  EXPECT_EQ(one.At(0, 0), (Rgb{255, 255, 255}));
  // The frame at (2, 1) of a 2 x 2 screen: off it, not drawn.
  WriteBytes(folder / "off.gif", MakeGif(2, 2, 1, 1, 2, 1));
  const Pixels off = DecodeGif(folder / "off.gif", RGB(9, 8, 7));
  ASSERT_EQ(off.problem, "");
  for (const Rgb& pixel : off.rgb) EXPECT_EQ(pixel, (Rgb{9, 8, 7}));
}

TEST(GifImage, DamagedOrTruncatedFilesAreGifErrors) {
  const std::string good = ReadBytes(FormatFixture("gif_still.gif"));
  ASSERT_GT(good.size(), 1000u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "GIF error: "},
      {"the signature only", good.substr(0, 6), "GIF error: "},
      {"cut in the colour map", good.substr(0, 40), "GIF error: "},
      {"cut in the data", good.substr(0, good.size() / 2), "GIF error: "},
      {"cut before its last data block", good.substr(0, good.size() - 30), "GIF error: "},
      {"data of too few pixels", MakeGif(8, 8, 8, 8), "GIF error: "},
      {"no frame at all", good.substr(0, 13 + 3 * 64) + ";", "GIF error: no picture in the file"},
      {"text", "This is no picture, only text.", "GIF error: "},
      {"a PNG", ReadBytes(FormatFixture("png_rgb.png")), "GIF error: "},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "damaged.gif";
    WriteBytes(path, c.bytes);
    const Failure failure = FailureThrownBy([&] { DecodeGif(path); });
    EXPECT_EQ(KindOf(failure), "EGIF");
    EXPECT_EQ(failure.Message().rfind(c.message, 0), 0u) << failure.Message();
    EXPECT_GT(failure.Message().size(), std::string("GIF error: ").size()) << failure.Message();
  }
}
