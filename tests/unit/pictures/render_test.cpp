#include "core/pictures/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/platform/win_handles.h"
#include "core/wallpaper/wallpaper_file.h"
#include "support/captured_rows.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/screen.h"
#include "support/temp_folder.h"

namespace {

uint16_t BitsOf(const std::string& bmp) {
  uint16_t bits = 0;
  if (bmp.size() >= 30) std::memcpy(&bits, bmp.data() + 28, 2);
  return bits;
}

// The bitmap's pixels, top row first.
Pixels PixelsOf(const Bitmap& image) {
  Pixels p;
  p.width = image.Width();
  p.height = image.Height();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* bgr = image.Row(y) + 3 * x;
      p.rgb.push_back({bgr[2], bgr[1], bgr[0]});
    }
  return p;
}

class PictureRender : public ::testing::Test {
 protected:
  WallpaperFiles Files() const { return {folder_ / "Wallpaper.bmp", folder_ / "Wallpaper2.bmp"}; }
  TempFolder folder_;
  Bitmap image_;
};

}  // namespace

// Every converted format, at every screen depth: a true-colour file the
// size of the picture, its transparency over the colour handed in, as
// ImageMagick lays it.
TEST_F(PictureRender, ConversionWritesTrueColourAtEveryDepthAsImageMagickFlattensIt) {
  const struct {
    const char* name;
    const char* extension;
    PictureFormat format;
  } cases[] = {
      {"png_rgba", ".png", PictureFormat::Png},
      {"png_interlaced_rgba", ".png", PictureFormat::Png},
      {"gif_transparent", ".gif", PictureFormat::Gif},
      {"webp_lossless_alpha", ".webp", PictureFormat::Webp},
  };
  for (const auto& c : cases)
    for (const int depth : {8, 16, 32}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
      EXPECT_EQ(ConvertPictureToWallpaper(FormatFixture(std::string(c.name) + c.extension), c.format, Files(), depth,
                                          kFixtureDesktop),
                Files().first);
      const std::string written = ReadBytes(Files().first);
      EXPECT_TRUE(BmpFileWhole(written));
      EXPECT_EQ(BitsOf(written), 24);
      EXPECT_EQ(MaxChannelDifference(ParseBmp(written).pixels, FormatReference(c.name)), 0);
    }
  EXPECT_FALSE(PathExists(Files().second));
}

TEST_F(PictureRender, ConversionLaysTransparencyOverTheColourHandedIn) {
  ConvertPictureToWallpaper(FormatFixture("png_rgba.png"), PictureFormat::Png, Files(), 32, RGB(0, 0, 0));
  const Pixels black = ParseBmp(ReadBytes(Files().first)).pixels;
  // A fully transparent cell (the first eight columns) shows the colour.
  ASSERT_EQ(black.width, 64);
  EXPECT_EQ(black.At(0, 20), (Rgb{0, 0, 0}));
  EXPECT_GT(MaxChannelDifference(black, FormatReference("png_rgba")), 100);
}

TEST_F(PictureRender, ConversionGoesBesideAWallpaperFileHeldOpen) {
  ConvertPictureToWallpaper(FormatFixture("png_rgb.png"), PictureFormat::Png, Files(), 32, kFixtureDesktop);
  const std::string before = ReadBytes(Files().first);
  {
    FileHandle holder(CreateFileA(Files().first.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_EQ(ConvertPictureToWallpaper(FormatFixture("webp_lossy.webp"), PictureFormat::Webp, Files(), 32,
                                        kFixtureDesktop),
              Files().second);
  }
  EXPECT_EQ(ReadBytes(Files().first), before);
  EXPECT_EQ(MaxChannelDifference(ParseBmp(ReadBytes(Files().second)).pixels, FormatReference("webp_lossy")), 0);
}

// A picture that fails, before or during its decode, leaves the wallpaper
// file as it was.
TEST_F(PictureRender, AFailedConversionLeavesTheWallpaperFileWhole) {
  ConvertPictureToWallpaper(FormatFixture("png_rgb.png"), PictureFormat::Png, Files(), 32, kFixtureDesktop);
  const std::string before = ReadBytes(Files().first);
  const std::string png = ReadBytes(FormatFixture("png_rgb.png"));
  WriteBytes(folder_ / "cut.png", png.substr(0, png.size() / 2));
  WriteBytes(folder_ / "text.png", "Not a picture.");
  const struct {
    std::string path;
    PictureFormat format;
    const char* kind;
  } cases[] = {
      {folder_ / "cut.png", PictureFormat::Png, "EPNG"},
      {folder_ / "text.png", PictureFormat::Unknown, "EInvalidGraphic"},
      {folder_ / "text.png", PictureFormat::Gif, "EGIF"},
      {folder_ / "text.png", PictureFormat::Webp, "EWEBP"},
      {folder_ / "gone.png", PictureFormat::Png, "EFOpenError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " as " + c.kind);
    EXPECT_EQ(KindOf(FailureThrownBy([&] { ConvertPictureToWallpaper(c.path, c.format, Files(), 32, kFixtureDesktop); })),
              c.kind);
    EXPECT_EQ(ReadBytes(Files().first), before);
    EXPECT_FALSE(PathExists(Files().second));
  }
}

// A JPEG picture goes to the JPEG decoder: on a palette screen it keeps
// the quantiser's palette, as the JPEG conversion gives it.
TEST_F(PictureRender, AJpegIsConvertedAsTheJpegConversionDoesIt) {
  ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, Files(), 8, kFixtureDesktop);
  EXPECT_EQ(BitsOf(ReadBytes(Files().first)), 8);
  ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, Files(), 32, kFixtureDesktop);
  EXPECT_EQ(BitsOf(ReadBytes(Files().first)), 24);
}

TEST_F(PictureRender, RenderingForTheScreenIsTrueColourAtEveryDepth) {
  for (const int depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    RenderPictureForScreen(FormatFixture("gif_transparent.gif"), PictureFormat::Gif, 40, 30, depth, kFixtureDesktop,
                           image_);
    EXPECT_EQ(image_.Width(), 40);
    EXPECT_EQ(image_.Height(), 30);
    EXPECT_EQ(image_.BitsPerPixel(), 24);
  }
  // At its own size on a true-colour screen, every pixel is the picture's.
  RenderPictureForScreen(FormatFixture("png_rgba.png"), PictureFormat::Png, 64, 48, 32, kFixtureDesktop, image_);
  EXPECT_EQ(MaxChannelDifference(PixelsOf(image_), FormatReference("png_rgba")), 0);
  RenderPictureForScreen(FormatFixture("webp_animated.webp"), PictureFormat::Webp, 64, 48, 32, kFixtureDesktop,
                         image_);
  EXPECT_EQ(MaxChannelDifference(PixelsOf(image_), FormatReference("webp_animated")), 0);
  EXPECT_FALSE(PathExists(Files().first));
}

TEST_F(PictureRender, AFailedRenderingThrowsTheDecodersFailure) {
  const std::string png = ReadBytes(FormatFixture("png_rgb.png"));
  WriteBytes(folder_ / "cut.png", png.substr(0, png.size() / 2));
  EXPECT_EQ(KindOf(FailureThrownBy([&] {
              RenderPictureForScreen(folder_ / "cut.png", PictureFormat::Png, 40, 30, 32, kFixtureDesktop, image_);
            })),
            "EPNG");
  EXPECT_EQ(KindOf(FailureThrownBy([&] {
              RenderPictureForScreen(FixturePath("picture.bmp"), PictureFormat::Unknown, 40, 30, 32, kFixtureDesktop,
                                     image_);
            })),
            "EInvalidGraphic");
}

// Where the desktop cannot place the picture itself (Windows before 7), a
// PNG, GIF or WebP picture is written placed at the screen's size, as a
// JPEG is: fitted on a screen twice as wide as the picture's shape, it
// leaves a band of the background at each side; filled, it covers the
// screen. The picture's own size comes back for the desktop's values.
TEST_F(PictureRender, APlacedConversionFitsOrFillsEveryFormatAtTheScreensSize) {
  const COLORREF background = RGB(1, 2, 3);
  const struct {
    const char* name;
    const char* extension;
    PictureFormat format;
  } cases[] = {
      {"png_rgb", ".png", PictureFormat::Png},
      {"gif_still", ".gif", PictureFormat::Gif},
      {"webp_lossy", ".webp", PictureFormat::Webp},
  };
  for (const auto& c : cases) {
    const Pixels own = FormatReference(c.name);
    ASSERT_GT(own.width, 3) << c.name;
    const PictureSize screen = {2 * own.width, own.height};
    for (const Placement placement : {Placement::Fit, Placement::Fill}) {
      SCOPED_TRACE(std::string(c.name) + (placement == Placement::Fit ? " fitted" : " filled"));
      WallpaperLayout layout;
      layout.placed = true;
      layout.placement = placement;
      layout.screen = screen;
      layout.background = background;
      PictureSize size;
      ConvertPictureToWallpaper(FormatFixture(std::string(c.name) + c.extension), c.format, Files(), 32,
                                kFixtureDesktop, layout, &size);
      EXPECT_EQ(size.width, own.width);
      EXPECT_EQ(size.height, own.height);
      const BmpFile file = ParseBmp(ReadBytes(Files().first));
      ASSERT_EQ(file.pixels.problem, "");
      EXPECT_EQ(file.bits, 24);
      ASSERT_EQ(file.pixels.width, screen.width);
      ASSERT_EQ(file.pixels.height, screen.height);
      // The side bands: a quarter of the screen's width each when fitted.
      int bandColumns = 0;
      for (const int x : {0, screen.width - 1}) {
        bool band = true;
        for (int y = 0; y < screen.height; ++y) band = band && file.pixels.At(x, y) == Rgb{1, 2, 3};
        bandColumns += band;
      }
      EXPECT_EQ(bandColumns, placement == Placement::Fit ? 2 : 0);
    }
  }
}
