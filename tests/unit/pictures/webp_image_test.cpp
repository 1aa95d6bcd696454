#include "core/pictures/webp_image.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/platform/failure.h"
#include "support/captured_rows.h"
#include "support/container_bytes.h"
#include "support/format_fixtures.h"
#include "support/fixtures.h"
#include "support/screen.h"
#include "support/temp_folder.h"

namespace {

Pixels DecodeWebp(const std::string& path, COLORREF background = kFixtureDesktop) {
  WebpImage webp;
  webp.LoadFromFile(path);
  return DecodeRows(webp, 24, background);
}

// A lossless bitstream's header claiming the size, then a little data.
std::string LosslessClaiming(uint32_t width, uint32_t height) {
  return Riff(RiffChunk("VP8L", "\x2F" + LittleEndian((width - 1) | (height - 1) << 14, 4) + std::string(32, '\x55')));
}

// An animation's extended header claiming the canvas, with a frame of one
// pixel.
std::string AnimationClaiming(uint32_t width, uint32_t height) {
  const std::string frame = LittleEndian(0, 3) + LittleEndian(0, 3) + LittleEndian(0, 3) + LittleEndian(0, 3) + LittleEndian(100, 3) + "\0" +
                            RiffChunk("VP8L", std::string("\x2F\0\0\0\0", 5) + std::string(8, '\0'));
  return Riff(RiffChunk("VP8X", std::string("\x02\0\0\0", 4) + LittleEndian(width - 1, 3) + LittleEndian(height - 1, 3)) +
              RiffChunk("ANIM", std::string(6, '\0')) + RiffChunk("ANMF", frame));
}

}  // namespace

TEST(WebpImage, DecodesLikeImageMagick) {
  struct Case {
    const char* name;
    bool animated;
  } cases[] = {
      {"webp_lossy", false},          {"webp_lossless", false}, {"webp_lossy_alpha", false},
      {"webp_lossless_alpha", false}, {"webp_animated", true}, {"webp_animated_part", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebpImage webp;
    ASSERT_NO_THROW(webp.LoadFromFile(FormatFixture(std::string(c.name) + ".webp")));
    EXPECT_EQ(webp.Width(), 64);
    EXPECT_EQ(webp.Height(), 48);
    EXPECT_EQ(webp.Animated(), c.animated);
    Pixels ours;
    ASSERT_NO_THROW(ours = DecodeRows(webp, 8, kFixtureDesktop));
    EXPECT_EQ(webp.Form().bitsPerPixel, 24);
    EXPECT_FALSE(webp.Decoding());
    EXPECT_EQ(MaxChannelDifference(ours, FormatReference(c.name)), 0);
  }
}

TEST(WebpImage, LaysTransparencyOverTheBackgroundGiven) {
  // Columns 0-7 of the pictures with alpha are transparent, rows 8-15
  // opaque; lossless keeps the colours exactly.
  const Pixels overBlack = DecodeWebp(FormatFixture("webp_lossless_alpha.webp"), RGB(0, 0, 0));
  const Pixels overWhite = DecodeWebp(FormatFixture("webp_lossless_alpha.webp"), RGB(255, 255, 255));
  ASSERT_EQ(overBlack.problem, "");
  ASSERT_EQ(overWhite.problem, "");
  EXPECT_EQ(overBlack.At(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(overWhite.At(0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(overBlack.At(8, 8), (Rgb{34, 40, 30}));
  EXPECT_EQ(overWhite.At(8, 8), (Rgb{34, 40, 30}));
  EXPECT_EQ(overBlack.At(9, 2), (Rgb{13, 3, 10}));
  EXPECT_EQ(overWhite.At(9, 2), (Rgb{179, 169, 176}));
}

TEST(WebpImage, RefusesAPictureBeyondTheBoundsFromItsHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    int width;
  } cases[] = {
      {"lossless, 16384 x 16384", LosslessClaiming(16384, 16384), 16384},
      {"lossless, 16384 x 4000", LosslessClaiming(16384, 4000), 16384},
      {"an animation on a canvas of 60000 x 60000", AnimationClaiming(60000, 60000), 60000},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "claimed.webp";
    WriteBytes(path, c.bytes);
    ASSERT_LT(c.bytes.size(), 1024u);
    WebpImage webp;
    ASSERT_NO_THROW(webp.LoadFromFile(path));
    EXPECT_EQ(webp.Width(), c.width);
    const Failure failure = FailureThrownBy([&] { webp.StartDecode(24, kFixtureDesktop); });
    EXPECT_EQ(KindOf(failure), "EWEBP");
    EXPECT_EQ(failure.Message(), "WebP error: picture too large");
    EXPECT_FALSE(webp.Decoding());
  }
}

TEST(WebpImage, DamagedOrTruncatedFilesAreWebpErrors) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"the container only", ReadBytes(FormatFixture("webp_lossy.webp")).substr(0, 12)},
      {"lossy, cut in half", ReadBytes(FormatFixture("webp_lossy.webp")).substr(0, 277)},
      {"lossless with alpha, cut in half", ReadBytes(FormatFixture("webp_lossless_alpha.webp")).substr(0, 225)},
      {"lossy with alpha, cut in its alpha", ReadBytes(FormatFixture("webp_lossy_alpha.webp")).substr(0, 100)},
      {"an animation cut in its first frame", ReadBytes(FormatFixture("webp_animated.webp")).substr(0, 300)},
      {"lossless data of nothing but a header", LosslessClaiming(64, 48)},
      {"text", "This is no picture, only text."},
      {"a GIF", ReadBytes(FormatFixture("gif_still.gif"))},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "damaged.webp";
    WriteBytes(path, c.bytes);
    const Failure failure = FailureThrownBy([&] { DecodeWebp(path); });
    EXPECT_EQ(KindOf(failure), "EWEBP");
    EXPECT_EQ(failure.Message().rfind("WebP error: ", 0), 0u) << failure.Message();
    EXPECT_GT(failure.Message().size(), std::string("WebP error: ").size()) << failure.Message();
  }
}
