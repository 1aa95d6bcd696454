// PNG, GIF and WebP pictures wherever a JPEG one is handled, each decoded
// by what its file holds: the logon run converts them into the wallpaper
// file, their transparency over the desktop's colour, and the preview and
// the viewer show them. A file that holds no picture, or a damaged one, is
// one report and the next picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/captured_rows.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/screen.h"
#include "support/test_groups.h"
#include "ui/preview_box.h"

namespace {

// For its life the desktop's colour (COLOR_DESKTOP) is the one the
// references are laid over; the colour before it comes back after.
class DesktopColour {
 public:
  explicit DesktopColour(COLORREF colour) : before_(GetSysColor(COLOR_DESKTOP)) { Set(colour); }
  ~DesktopColour() { Set(before_); }
  DesktopColour(const DesktopColour&) = delete;
  DesktopColour& operator=(const DesktopColour&) = delete;

 private:
  static void Set(COLORREF colour) {
    const INT element = COLOR_DESKTOP;
    SetSysColors(1, &element, &colour);
  }
  COLORREF before_;
};

// The wallpaper file as pixels, with its depth; a file that is no bitmap
// or breaks the layout fails the test.
Pixels WallpaperPixels(const std::string& path, int* bits = nullptr) {
  const BmpFile file = ParseBmp(ReadBytes(path));
  EXPECT_EQ(file.pixels.problem, "") << path;
  EXPECT_EQ(file.layoutProblem, "") << path;
  if (bits) *bits = file.bits;
  return file.pixels;
}

// A due change with the list (shown, the picture, shown): the picture is
// the only unshown one, so it is the choice.
struct Listed {
  std::string first, picture, third;
  std::vector<std::string> Names() const { return {first, picture, third}; }
};

Listed ListAround(const ProgramFolder& folder, const std::function<std::string()>& picture) {
  Listed listed{folder.AddFile("first.bmp", TinyBitmap()), picture(), folder.AddFile("third.bmp", TinyBitmap())};
  folder.WriteIni(SettingsText({.frequence = 2, .lastChange = 0, .names = listed.Names(), .shown = "101"}));
  return listed;
}

struct ConversionCase {
  const char* name;
  const char* fixture;  // under the fixtures' "formats" folder, without its extension
  const char* extension;
  int tolerance;  // largest difference of one channel from ImageMagick's
};

const ConversionCase kConversionCases[] = {
    {"PngWithAlpha", "png_rgba", ".png", 0},
    {"InterlacedPngWithAlpha", "png_interlaced_rgba", ".png", 0},
    {"PalettePngWithTransparency", "png_palette_trns", ".png", 0},
    {"SixteenBitPngWithAlpha", "png_16bit_alpha", ".png", 1},
    {"GreyPng", "png_grey2", ".png", 0},
    {"GifWithTransparency", "gif_transparent", ".gif", 0},
    {"AnimatedGifsFirstFrame", "gif_animated", ".gif", 0},
    {"LosslessWebpWithAlpha", "webp_lossless_alpha", ".webp", 0},
    {"AnimatedWebpsFirstFrame", "webp_animated", ".webp", 0},
    // The system's decoders: 16 bits made 8 by dropping the low byte,
    // ImageMagick rounds.
    {"LzwTiff", "tiff_lzw", ".tif", 0},
    {"SixteenBitTiff", "tiff_16bit", ".tif", 1},
    {"TiffWithAlpha", "tiff_alpha", ".tif", 1},
    {"TiffsFirstPage", "tiff_pages", ".tif", 0},
    {"IconsFirstPicture", "ico_two_sizes", ".ico", 0},
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class LogonConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(LogonConversion, WritesTheWallpaperFileAsImageMagickLaysItOverTheDesktopColour) {
  const ConversionCase& c = GetParam();
  WallpaperSentinel sentinel;
  DesktopColour desktop(kFixtureDesktop);
  ProgramFolder folder;
  const std::string fileName = std::string("Picture ") + c.fixture + c.extension;
  const Listed listed = ListAround(folder, [&] { return folder.CopyFixture("formats\\" + std::string(c.fixture) + c.extension, fileName); });

  ProgramRun run(folder, "-w");
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 2,
                                            .lastChange = TodayDayNumber(),
                                            .names = listed.Names(),
                                            .shown = "111"}));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
  int bits = 0;
  const Pixels got = WallpaperPixels(folder.WallpaperPath(), &bits);
  EXPECT_EQ(bits, 24) << "a true-colour file at every screen depth";
  EXPECT_LE(MaxChannelDifference(got, FormatReference(c.fixture)), c.tolerance);
  EXPECT_TRUE(run.WallpaperCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, LogonConversion, testing::ValuesIn(kConversionCases),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// The name says nothing of the decoder: what the file holds does. A file
// that holds no picture is named once (kept: No), marked, and the next
// picture (after the new cycle, the first) is shown.
enum class Outcome { Converted, ShownAsItIs, Reported };

struct ContentCase {
  const char* name;
  const char* fixture;  // a fixture's path, or empty for the text below
  const char* fileName;
  Outcome outcome;
  const char* reference = nullptr;  // Converted: the reference decoding's fixture path
  int tolerance = 0;                // Converted: the largest difference of one channel
  const char* reason = nullptr;     // Reported: why its box says it cannot be shown
};

const ContentCase kContentCases[] = {
    {"PngNamedJpg", "formats\\png_rgba.png", "sea.jpg", Outcome::Converted, "formats\\png_rgba.ref.bmp", 0},
    {"JpegNamedPng", "colour.jpg", "sea.png", Outcome::Converted, "colour.ref.bmp", 24},
    {"JpegNamedGif", "colour.jpg", "sea.gif", Outcome::Converted, "colour.ref.bmp", 24},
    {"WebpNamedBmp", "formats\\webp_lossless.webp", "sea.bmp", Outcome::Converted, "formats\\webp_lossless.ref.bmp", 0},
    {"GifNamedWithoutExtension", "formats\\gif_still.gif", "sea", Outcome::Converted, "formats\\gif_still.ref.bmp", 0},
    {"BitmapNamedJpg", "picture.bmp", "sea.jpg", Outcome::ShownAsItIs},
    {"BitmapNamedJpeg", "bitmap.jpeg", "sea.jpeg", Outcome::ShownAsItIs},
    {"BitmapNamedDotJpgAlone", "picture.bmp", ".jpg", Outcome::ShownAsItIs},
    {"TextNamedPng", "", "sea.png", Outcome::Reported, nullptr, 0, kNotAPicture},
    {"TextNamedWebp", "", "sea.webp", Outcome::Reported, nullptr, 0, kNotAPicture},
    {"TextNamedBmp", "", "sea.bmp", Outcome::Reported, nullptr, 0, kNotAPicture},
    {"TiffNamedJpg", "formats\\tiff_plain.tif", "sea.jpg", Outcome::Converted, "formats\\tiff_plain.ref.bmp", 0},
    {"HeicNamedJpg", "formats\\heic_photo.heic", "sea.jpg", Outcome::Reported, nullptr, 0, kHeifPicture},
};

void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

class NamesAgainstContents : public testing::TestWithParam<ContentCase> {};

TEST_P(NamesAgainstContents, TheFilesFirstBytesChooseTheDecoder) {
  const ContentCase& c = GetParam();
  WallpaperSentinel sentinel;
  DesktopColour desktop(kFixtureDesktop);
  ProgramFolder folder;
  const Listed listed = ListAround(folder, [&] {
    return *c.fixture ? folder.CopyFixture(c.fixture, c.fileName)
                      : folder.AddFile(c.fileName, "Not a picture: a line of text.\r\n");
  });

  RunOptions options;
  if (c.outcome == Outcome::Reported) options.boxes = {PictureQuestionBox(listed.picture, c.reason, IDNO)};
  ProgramRun run(folder, "-now", options);
  EXPECT_EQ(run.WaitForExit(), 0u);
  const bool reported = c.outcome == Outcome::Reported;
  if (!reported) {
    EXPECT_TRUE(run.Boxes().empty());
  }
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 2,
                                            .lastChange = TodayDayNumber(),
                                            .names = listed.Names(),
                                            .shown = reported ? "100" : "111"}));
  const std::string shown = c.outcome == Outcome::Converted ? folder.WallpaperPath()
                            : reported                      ? listed.first
                                                            : listed.picture;
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(shown));
  const std::vector<SystemParametersCall> calls = run.WallpaperCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].wallpaperPath, shown);
  if (c.outcome == Outcome::Converted) {
    const Pixels reference = ParseBmp(ReadBytes(FixturePath(c.reference))).pixels;
    EXPECT_LE(MaxChannelDifference(WallpaperPixels(folder.WallpaperPath()), reference), c.tolerance);
  } else {
    EXPECT_FALSE(PathExists(folder.WallpaperPath()));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NamesAgainstContents, testing::ValuesIn(kContentCases),
                         [](const testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

// A damaged or cut PNG file fails as it is decoded, within the run's
// time: it is named once (kept: No), marked, and the next one shown.
struct DamageCase {
  const char* name;
  std::function<std::string(std::string)> damage;
};

const DamageCase kDamageCases[] = {
    {"CutAfterItsHeader", [](std::string png) { return png.substr(0, 33); }},
    {"CutHalfway", [](std::string png) { return png.substr(0, png.size() / 2); }},
    {"ImageDataChanged",
     [](std::string png) {
       const size_t data = png.find("IDAT");
       if (data != std::string::npos && data + 20 < png.size()) png[data + 12] = static_cast<char>(png[data + 12] ^ 0x5A);
       return png;
     }},
    {"CutTwoBytesBeforeTheEndOfItsImageData",
     [](std::string png) {
       // The last data chunk: its length in the four bytes before its type.
       const size_t type = png.rfind("IDAT");
       const auto byte = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(png[at])); };
       const size_t length = byte(type - 4) << 24 | byte(type - 3) << 16 | byte(type - 2) << 8 | byte(type - 1);
       return png.substr(0, type + 4 + length - 2);
     }},
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedPng : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPng, IsOneReportAndTheNextPictureIsShown) {
  const DamageCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string whole = ReadBytes(FormatFixture("png_rgb.png"));
  ASSERT_GT(whole.size(), 100u);
  const Listed listed = ListAround(folder, [&] { return folder.AddFile("damaged.png", c.damage(whole)); });

  ProgramRun run(folder, "-now", {.boxes = {PictureQuestionBox(listed.picture, kDamagedPicture, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 2,
                                            .lastChange = TodayDayNumber(),
                                            .names = listed.Names(),
                                            .shown = "100"}));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(listed.first));
  const std::vector<SystemParametersCall> calls = run.WallpaperCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].wallpaperPath, listed.first);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPng, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// The imaging component and COM are loaded for a picture of a format the
// system shows, never by the logon run of a JPEG picture (nor of a PNG),
// which must start quickly and small.
TEST(SystemDecoders, AreLoadedOnlyForAPictureOfTheirFormats) {
  const struct {
    const char* fixture;
    const char* fileName;
    bool loads;
  } cases[] = {
      {"colour.jpg", "sea.jpg", false},
      {"formats\\png_rgba.png", "sea.png", false},
      {"formats\\tiff_lzw.tif", "sea.tif", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    WallpaperSentinel sentinel;
    ProgramFolder folder;
    ListAround(folder, [&] { return folder.CopyFixture(c.fixture, c.fileName); });
    ProgramRun run(folder, "-w");
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
    const std::vector<std::string> modules = run.LoadedModules();
    ASSERT_FALSE(modules.empty());
    std::string names;
    for (const std::string& module : modules) names += module + " ";
    const auto loaded = [&](const char* name) {
      for (const std::string& module : modules)
        if (lstrcmpiA(module.c_str(), name) == 0) return true;
      return false;
    };
    EXPECT_EQ(loaded("windowscodecs.dll"), c.loads) << names;
    EXPECT_EQ(loaded("ole32.dll"), c.loads) << names;
  }
}

// The editor's install command converts the selected GIF picture; with an
// interval of 0 days closing the window converts the only other picture,
// a WebP one, for the next logon.
TEST(InstallCommandAndClosingChoice, ConvertGifAndWebpPicturesIntoTheWallpaperFile) {
  WallpaperSentinel sentinel;
  DesktopColour desktop(kFixtureDesktop);
  ProgramFolder folder;
  const std::vector<std::string> paths = {folder.CopyFixture("formats\\gif_animated.gif", "a.gif"),
                                          folder.CopyFixture("formats\\webp_lossy_alpha.webp", "b.webp")};
  folder.WriteIni(SettingsText({.frequence = 0, .lastChange = 0, .names = paths, .shown = "00"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_TRUE(run.Press(IDC_SET));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
  EXPECT_EQ(MaxChannelDifference(WallpaperPixels(folder.WallpaperPath()), FormatReference("gif_animated")), 0);
  ASSERT_EQ(run.WallpaperCalls().size(), 1u);
  EXPECT_EQ(run.WallpaperCalls()[0].wallpaperPath, folder.WallpaperPath());

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
  EXPECT_EQ(MaxChannelDifference(WallpaperPixels(folder.WallpaperPath()), FormatReference("webp_lossy_alpha")), 0);
  EXPECT_EQ(run.WallpaperCalls().size(), 1u) << "the closing choice has no immediate effect";
}

// ---------------------------------------------------------------------------
// The preview and the viewer, read from the screen.

constexpr int kX = PreviewPicture.left, kY = PreviewPicture.top;
constexpr int kW = PreviewPicture.right - PreviewPicture.left, kH = PreviewPicture.bottom - PreviewPicture.top;

class FormatsOnScreen : public ::testing::Test {
 protected:
  // Screenshots until one shows the reference stretched into the
  // rectangle (whole rows and columns picked; w and h 0 for the whole
  // screen). The last problem seen, empty when it came.
  static std::string WaitForScreen(WindowRun& run, int x, int y, int w, int h, const std::string& reference) {
    const Pixels source = ParseBmp(ReadBytes(FixturePath(reference))).pixels;
    return run.WaitForScreen([&](const Pixels& shot) {
      if (!shot.problem.empty()) return shot.problem;
      std::string first;
      const int wrong = CountStretchMismatches(shot, x, y, w ? w : shot.width, h ? h : shot.height, source,
                                               Stretch::Averaged, 0, &first);
      return wrong ? std::to_string(wrong) + " pixels differ, first " + first : std::string();
    });
  }

  DesktopColour desktop_{kFixtureDesktop};
  ProgramFolder folder_;
};
GROUPED_SUITE(kRunsAlone, FormatsOnScreen);

TEST_F(FormatsOnScreen, PreviewAndViewerShowAPngWithItsTransparencyOverTheDesktopColour) {
  const std::string png = folder_.CopyFixture("formats\\png_rgba.png", "b.png");
  const std::string named = folder_.CopyFixture("formats\\webp_lossless_alpha.webp", "c.jpg");
  folder_.WriteIni(SettingsText({.names = {png, named}, .shown = "00"}));
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());

  ASSERT_TRUE(run.SelectRow(0));
  POINT origin = {0, 0};
  ClientToScreen(run.MainWindow(), &origin);
  EXPECT_EQ(WaitForScreen(run, origin.x + kX, origin.y + kY, kW, kH, "formats\\png_rgba.ref.bmp"), "");
  EXPECT_EQ(WindowTextOf(run.Control(0)), "[" + png + "]");

  ASSERT_TRUE(run.Press(IDC_VIEW));
  EXPECT_EQ(WaitForScreen(run, 0, 0, 0, 0, "formats\\png_rgba.ref.bmp"), "");
  // The next picture in the viewer is a WebP one under a JPEG name.
  ASSERT_TRUE(RealInput("key Down"));
  EXPECT_EQ(WaitForScreen(run, 0, 0, 0, 0, "formats\\webp_lossless_alpha.ref.bmp"), "");
  ASSERT_TRUE(RealInput("key Escape"));
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(WaitForScreen(run, origin.x + kX, origin.y + kY, kW, kH, "formats\\webp_lossless_alpha.ref.bmp"), "");

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

}  // namespace
