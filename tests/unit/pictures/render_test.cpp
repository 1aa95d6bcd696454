#include "core/pictures/render.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/platform/win_handles.h"
#include "core/wallpaper/wallpaper_file.h"
#include "support/captured_rows.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/peak_memory.h"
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

// The peak signal-to-noise ratio of a picture against its reference, in
// decibels, over the three channels of every pixel.
double Psnr(const Pixels& picture, const Pixels& reference) {
  double squares = 0;
  for (size_t i = 0; i < reference.rgb.size(); ++i) {
    const Rgb &a = picture.rgb[i], &b = reference.rgb[i];
    squares += (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
  }
  const double mean = squares / (3.0 * static_cast<double>(reference.rgb.size()));
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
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

// A photo shown smaller than itself on a true-colour screen is the area
// average of its full decode (ImageMagick's -scale), within what the
// decode at a smaller scale changes: at least 38 dB, where picking pixels
// gives about 31. The photo taken turned or upside down, upright.
TEST_F(PictureRender, APhotoShownSmallerIsTheAreaAverageOfItsWholeDecode) {
  for (const char* photo : {"photo", "photo_6", "photo_3"}) {
    for (const PictureSize shown : {PictureSize{1024, 768}, PictureSize{1920, 1080}}) {
      const std::string size = std::to_string(shown.width) + "x" + std::to_string(shown.height);
      SCOPED_TRACE(std::string(photo) + " at " + size);
      RenderPictureForScreen(FixturePath(std::string(photo) + ".jpg"), PictureFormat::Jpeg, shown.width, shown.height,
                             32, kFixtureDesktop, image_);
      const Pixels reference = ReadBmpFile(FixturePath(std::string(photo) + "." + size + ".ref.bmp"));
      ASSERT_EQ(reference.problem, "");
      const Pixels shownPixels = PixelsOf(image_);
      ASSERT_EQ(shownPixels.width, reference.width);
      ASSERT_EQ(shownPixels.height, reference.height);
      EXPECT_GE(Psnr(shownPixels, reference), 38.0);
    }
  }
}

// A checkerboard of single black and white pixels shown smaller is an
// even grey, not the black or the white of the pixels a pick would keep:
// within 12 levels of the middle on average, as a PNG and as a JPEG.
TEST_F(PictureRender, AOnePixelCheckerboardShownSmallerIsAnEvenGrey) {
  for (const char* picture : {"checker.png", "checker.jpg"}) {
    const PictureFormat format = std::string(picture).ends_with(".png") ? PictureFormat::Png : PictureFormat::Jpeg;
    for (const PictureSize shown : {PictureSize{64, 64}, PictureSize{100, 75}, PictureSize{200, 150}}) {
      SCOPED_TRACE(std::string(picture) + " at " + std::to_string(shown.width) + "x" + std::to_string(shown.height));
      RenderPictureForScreen(FixturePath(picture), format, shown.width, shown.height, 32, kFixtureDesktop, image_);
      const Pixels grey = PixelsOf(image_);
      ASSERT_EQ(grey.width, shown.width);
      double off = 0;
      for (const Rgb& pixel : grey.rgb) off += std::abs(pixel.r - 127.5) + std::abs(pixel.g - 127.5) + std::abs(pixel.b - 127.5);
      EXPECT_LE(off / (3.0 * static_cast<double>(grey.rgb.size())), 12.0);
    }
  }
}

// The preview and the viewer of a 24-megapixel picture hold no copy of it
// at its own size (72 MB): decoded at the smallest scale that still covers
// the area shown, it costs the process a few megabytes at its peak.
TEST_F(PictureRender, A24MegapixelPictureIsShownWithoutACopyAtItsOwnSize) {
  const size_t peakBefore = PeakWorkingSetBytes();
  for (const PictureSize shown : {PictureSize{200, 150}, PictureSize{1024, 768}}) {
    RenderPictureForScreen(FixturePath("huge.jpg"), PictureFormat::Jpeg, shown.width, shown.height, 32,
                           kFixtureDesktop, image_);
    ASSERT_EQ(image_.Width(), shown.width);
  }
  const size_t peak = PeakWorkingSetBytes();
  EXPECT_LT(peak - peakBefore, size_t{18} << 20)
      << "peak " << (peak >> 20) << " MB, before " << (peakBefore >> 20) << " MB";
}

// Every kind of picture with every placement that scales, on screens
// smaller, as large as and larger than the picture, wide and tall: a
// true-colour file of exactly the screen's size (headers and padded rows),
// the picture covering it stretched or filled, and fitted with the
// background in the two bands its shape leaves.
TEST_F(PictureRender, APlacedConversionIsTheScreensSizeForEveryPictureAndPlacement) {
  const COLORREF background = RGB(1, 2, 3);
  const Rgb backgroundRgb = {1, 2, 3};
  const struct {
    std::string path;
    PictureFormat format;
  } pictures[] = {
      {FixturePath("colour.jpg"), PictureFormat::Jpeg},       // baseline, 4:2:0
      {FixturePath("checker.jpg"), PictureFormat::Jpeg},      // 4:4:4
      {FixturePath("progressive.jpg"), PictureFormat::Jpeg},  // progressive
      {FixturePath("grey.jpg"), PictureFormat::Jpeg},
      {FixturePath("cmyk.jpg"), PictureFormat::Jpeg},
      {FormatFixture("exif_3.jpg"), PictureFormat::Jpeg},
      {FormatFixture("exif_6.jpg"), PictureFormat::Jpeg},
      {FormatFixture("exif_8.jpg"), PictureFormat::Jpeg},
      {FixturePath("photo.jpg"), PictureFormat::Jpeg},  // 2048 x 1536, decoded smaller
      {FormatFixture("png_rgb.png"), PictureFormat::Png},
      {FormatFixture("gif_still.gif"), PictureFormat::Gif},
      {FormatFixture("webp_lossy.webp"), PictureFormat::Webp},
  };
  for (const auto& picture : pictures) {
    PictureSize own;
    ConvertPictureToWallpaper(picture.path, picture.format, Files(), 32, kFixtureDesktop, {}, &own);
    ASSERT_GT(own.width, 0) << picture.path;
    const PictureSize screens[] = {{std::max(own.width / 2, 8), std::max(own.height / 2, 6)}, own, {300, 200},
                                   {60, 120}, {200, 50}};
    for (const PictureSize screen : screens) {
      for (const Placement placement : {Placement::Fill, Placement::Fit, Placement::Stretch, Placement::Auto}) {
        SCOPED_TRACE(picture.path + " " + PlacementValue(placement) + " on " + std::to_string(screen.width) + "x" +
                     std::to_string(screen.height));
        const WallpaperLayout layout = {true, placement, screen, background};
        ConvertPictureToWallpaper(picture.path, picture.format, Files(), 32, kFixtureDesktop, layout);
        const std::string bytes = ReadBytes(Files().first);
        EXPECT_EQ(bytes.size(), 54 + size_t{BmpRowSize(screen.width, 24)} * static_cast<size_t>(screen.height));
        const BmpFile file = ParseBmp(bytes);
        ASSERT_EQ(file.pixels.problem, "");
        EXPECT_EQ(file.bits, 24);
        ASSERT_EQ(file.pixels.width, screen.width);
        ASSERT_EQ(file.pixels.height, screen.height);
        const Pixels& p = file.pixels;
        EXPECT_NE(p.At(screen.width / 2, screen.height / 2), backgroundRgb);
        if (placement == Placement::Auto) continue;
        // The picture's shape against the screen's, in whole pixels.
        const int64_t across = int64_t{own.width} * screen.height, down = int64_t{own.height} * screen.width;
        const bool wider = across * 100 > down * 102, taller = down * 100 > across * 102;
        const bool bands = placement == Placement::Fit && (wider || taller);
        const bool corner = p.At(0, 0) == backgroundRgb && p.At(screen.width - 1, screen.height - 1) == backgroundRgb;
        EXPECT_EQ(corner, bands);
        if (bands) {
          // The bands run along the sides the picture does not reach.
          EXPECT_EQ(wider ? p.At(screen.width / 2, 0) : p.At(0, screen.height / 2), backgroundRgb);
          EXPECT_NE(wider ? p.At(0, screen.height / 2) : p.At(screen.width / 2, 0), backgroundRgb);
        }
      }
    }
  }
}
