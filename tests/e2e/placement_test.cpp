// The chosen placement at the desktop: the logon run writes the values that
// ask Windows for it before it installs the picture, and on a system whose
// desktop cannot fit or fill (before Windows 7) writes the picture already
// placed at the screen's size.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/pictures/jpeg_image.h"
#include "core/wallpaper/placed_picture.h"
#include "support/bmp_reference.h"
#include "support/captured_rows.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/screen.h"
#include "support/test_groups.h"

namespace {

constexpr char kSentinel[] = "set by the test";

// For its life the desktop's placement values hold a sentinel text, so a
// test sees whether the program wrote them; the old values (or their
// absence) are put back afterwards.
class PlacementValuesKept {
 public:
  PlacementValuesKept() {
    for (const char* name : kNames) {
      saved_.push_back(ReadUserValue(kDesktopKey, name));
      WriteUserString(kDesktopKey, name, kSentinel);
    }
  }
  ~PlacementValuesKept() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i] && saved_[i]->type == REG_SZ)
        WriteUserString(kDesktopKey, kNames[i], saved_[i]->bytes.substr(0, saved_[i]->bytes.find('\0')));
      else
        DeleteUserValue(kDesktopKey, kNames[i]);
    }
  }
  PlacementValuesKept(const PlacementValuesKept&) = delete;
  PlacementValuesKept& operator=(const PlacementValuesKept&) = delete;

 private:
  static constexpr const char* kNames[] = {"WallpaperStyle", "TileWallpaper"};
  std::vector<std::optional<RegistryValue>> saved_;
};

// The Windows version this Wine reports to Murivo.exe, for its life: Wine
// takes it from HKCU\Software\Wine\AppDefaults\<exe>\Version at each start
// of the program. Windows itself reports its own version, which no user
// sets; this stands in for a computer with Windows XP.
class ReportedVersion {
 public:
  explicit ReportedVersion(const std::string& version) {
    saved_ = ReadUserValue(kKey, "Version");
    WriteUserString(kKey, "Version", version);
  }
  ~ReportedVersion() {
    if (saved_ && saved_->type == REG_SZ)
      WriteUserString(kKey, "Version", saved_->bytes.substr(0, saved_->bytes.find('\0')));
    else
      DeleteUserValue(kKey, "Version");
  }
  ReportedVersion(const ReportedVersion&) = delete;
  ReportedVersion& operator=(const ReportedVersion&) = delete;

 private:
  static constexpr char kKey[] = "Software\\Wine\\AppDefaults\\Murivo.exe";
  std::optional<RegistryValue> saved_;
};

// A bitmap of one colour, made by the test, width x height.
std::string FlatBitmap(int width, int height) { return FlatBmpFile(width, height, 220, 160, 40); }

std::optional<RegistryValue> DesktopValue(const std::string& name) { return ReadUserValue(kDesktopKey, name); }

// One due picture, the placement in the settings file as the writer adds
// it after the entries ("" for none); the logon run installs it.
struct Installed {
  std::string picture;
  DWORD exitCode = 0;
  std::string settingsAfter;
};

Installed RunWithPlacement(const ProgramFolder& folder, const std::string& picture, const std::string& placement,
                           const std::string& tail = "-w") {
  const std::string key = placement.empty() ? "" : "Placement=" + placement + "\r\n";
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {picture}, .shown = "0"}) + key);
  ProgramRun run(folder, tail);
  Installed installed;
  installed.picture = picture;
  installed.exitCode = run.WaitForExit();
  EXPECT_TRUE(run.Boxes().empty());
  installed.settingsAfter = folder.ReadIni();
  // A chosen placement stays in the file the run writes back; the
  // system's own, named or not known, is no key there.
  const bool chosen = placement == "fill" || placement == "fit" || placement == "stretch" ||
                      placement == "centre" || placement == "tile" || placement == "auto";
  EXPECT_EQ(installed.settingsAfter,
            SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}) +
                (chosen ? key : ""));
  return installed;
}

struct StyleCase {
  const char* name;
  const char* placement;  // the settings file's value, "" for no key
  const char* picture;    // "landscape" (64 x 48), "portrait" (30 x 60), "square" (40 x 40)
  const char* wallpaperStyle;  // nullptr: the value stays as it was
  const char* tileWallpaper;
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }

// The screen is 4:3 (the session's 1024 x 768): a 4:3 picture is filled,
// a portrait one fitted, a square one (3:4 of the screen's shape, 25 %
// off) fitted too.
const StyleCase kStyleCases[] = {
    {"NoKey", "", "landscape", nullptr, nullptr},
    {"SystemsOwn", "windows", "landscape", nullptr, nullptr},
    {"UnknownValue", "zoom", "landscape", nullptr, nullptr},
    {"Fill", "fill", "landscape", "10", "0"},
    {"Fit", "fit", "landscape", "6", "0"},
    {"Stretch", "stretch", "portrait", "2", "0"},
    {"Centre", "centre", "landscape", "0", "0"},
    {"Tile", "tile", "portrait", "0", "1"},
    {"AutoLandscapeJpeg", "auto", "landscape", "10", "0"},
    {"AutoPortraitBitmap", "auto", "portrait", "6", "0"},
    {"AutoSquareBitmap", "auto", "square", "6", "0"},
};

class PlacementAtLogon : public testing::TestWithParam<StyleCase> {};

}  // namespace

TEST_P(PlacementAtLogon, WritesTheDesktopsValuesForTheChoiceBeforeTheInstall) {
  const StyleCase& c = GetParam();
  PlacementValuesKept kept;
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = std::string(c.picture) == "landscape" ? folder.CopyFixture("colour.jpg")
                              : std::string(c.picture) == "portrait"
                                  ? folder.AddFile("portrait.bmp", FlatBitmap(30, 60))
                                  : folder.AddFile("square.bmp", FlatBitmap(40, 40));
  const Installed installed = RunWithPlacement(folder, picture, c.placement);
  EXPECT_EQ(installed.exitCode, 0u);
  EXPECT_NE(ReadWallpaperSetting(), WallpaperSentinel::Value()) << "the picture is installed";
  EXPECT_EQ(DesktopValue("WallpaperStyle"), StringValue(c.wallpaperStyle ? c.wallpaperStyle : kSentinel));
  EXPECT_EQ(DesktopValue("TileWallpaper"), StringValue(c.tileWallpaper ? c.tileWallpaper : kSentinel));
}

INSTANTIATE_TEST_SUITE_P(Table, PlacementAtLogon, testing::ValuesIn(kStyleCases),
                         [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

// The next-picture command installs through the same way.
TEST(PlacementOfTheNextPicture, IsWrittenBeforeTheChangeIsApplied) {
  PlacementValuesKept kept;
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const Installed installed = RunWithPlacement(folder, folder.AddFile("portrait.bmp", FlatBitmap(30, 60)), "tile", "-next");
  EXPECT_EQ(installed.exitCode, 0u);
  EXPECT_EQ(DesktopValue("WallpaperStyle"), StringValue("0"));
  EXPECT_EQ(DesktopValue("TileWallpaper"), StringValue("1"));
}

// The user's own placement values are kept with the earlier wallpaper, at
// the first change, before Murivo writes its own: the uninstaller gives
// them back (a tiled desktop stays tiled), or removes them where there
// were none. A later change keeps them as first kept.
TEST(EarlierPlacement, IsKeptWithTheEarlierWallpaperBeforeMurivoWritesItsOwn) {
  const char kKey[] = "Software\\Murivo";
  const char* const kKept[] = {"EarlierWallpaper", "EarlierWallpaperStyle", "EarlierTileWallpaper"};
  const auto forget = [&] {
    for (const char* name : kKept) DeleteUserValue(kKey, name);
  };
  PlacementValuesKept kept;
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("portrait.bmp", FlatBitmap(30, 60));

  forget();
  WriteUserString(kDesktopKey, "WallpaperStyle", "0");
  WriteUserString(kDesktopKey, "TileWallpaper", "1");  // tiled
  EXPECT_EQ(RunWithPlacement(folder, picture, "fit").exitCode, 0u);
  EXPECT_EQ(DesktopValue("WallpaperStyle"), StringValue("6"));
  EXPECT_EQ(ReadUserValue(kKey, "EarlierWallpaperStyle"), StringValue("0"));
  EXPECT_EQ(ReadUserValue(kKey, "EarlierTileWallpaper"), StringValue("1"));
  EXPECT_EQ(RunWithPlacement(folder, picture, "stretch").exitCode, 0u);
  EXPECT_EQ(ReadUserValue(kKey, "EarlierWallpaperStyle"), StringValue("0")) << "kept once";
  EXPECT_EQ(ReadUserValue(kKey, "EarlierTileWallpaper"), StringValue("1"));

  // A desktop without the values: kept as empty texts. The user's own
  // picture is the wallpaper again (the runs above made Murivo's file it,
  // which is never kept as the earlier one).
  forget();
  WriteUserString(kDesktopKey, "WallPaper", "C:\\holiday.bmp");
  DeleteUserValue(kDesktopKey, "WallpaperStyle");
  DeleteUserValue(kDesktopKey, "TileWallpaper");
  EXPECT_EQ(RunWithPlacement(folder, picture, "tile").exitCode, 0u);
  EXPECT_EQ(DesktopValue("TileWallpaper"), StringValue("1"));
  EXPECT_EQ(ReadUserValue(kKey, "EarlierWallpaperStyle"), StringValue(""));
  EXPECT_EQ(ReadUserValue(kKey, "EarlierTileWallpaper"), StringValue(""));
  forget();
}

namespace {

// The wallpaper file that the program writes for a picture fitted or
// filled on the screen: the program's own decoding of the picture placed
// by PlacedRows (whose averaging its unit tests pin) on the desktop's
// background colour.
Pixels PlacedReference(const std::string& jpeg, Placement placement, PictureSize screen) {
  JpegImage image;
  image.LoadFromFile(jpeg);
  image.StartDecode(24);
  CapturedRows out(PlacedForm(screen));
  PlacedRows placed(image.Form(), placement, screen, GetSysColor(COLOR_BACKGROUND), out);
  image.FinishDecode(placed);
  placed.Finish();
  return out.Picture();
}

Rgb DesktopColour() {
  const COLORREF colour = GetSysColor(COLOR_BACKGROUND);
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

}  // namespace

// Before Windows 7 the desktop only centres, tiles and stretches: a fit or
// a fill is written into the file at the primary screen's size and shown
// centred. The wide picture (1001 x 10) fitted on 1024 x 768 is a band of
// 10 rows from row 379, the background above and below; filled, the
// middle of it stretched over the whole screen.
TEST(PlacementBeforeWindows7, WritesTheFileFittedOrFilledAtTheScreensSize) {
  const PictureSize screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ASSERT_EQ(screen.width, 1024);
  ASSERT_EQ(screen.height, 768);
  PlacementValuesKept kept;
  WallpaperSentinel sentinel;
  ReportedVersion xp("winxp");
  for (const auto& [value, placement] : {std::pair{"fit", Placement::Fit}, std::pair{"fill", Placement::Fill},
                                         std::pair{"auto", Placement::Auto}}) {
    SCOPED_TRACE(value);
    ProgramFolder folder;
    const std::string picture = folder.CopyFixture("wide.jpg");
    const Installed installed = RunWithPlacement(folder, picture, value);
    EXPECT_EQ(installed.exitCode, 0u);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
    EXPECT_EQ(DesktopValue("WallpaperStyle"), StringValue("0")) << "centred";
    EXPECT_EQ(DesktopValue("TileWallpaper"), StringValue("0"));
    const BmpFile file = ParseBmp(ReadBytes(folder.WallpaperPath()));
    ASSERT_EQ(file.pixels.problem, "");
    EXPECT_EQ(file.layoutProblem, "");
    EXPECT_EQ(file.bits, 24);
    ASSERT_EQ(file.pixels.width, 1024);
    ASSERT_EQ(file.pixels.height, 768);
    const Pixels reference = PlacedReference(picture, placement, screen);
    ASSERT_EQ(reference.problem, "");
    int differing = 0;
    for (size_t i = 0; i < reference.rgb.size(); ++i) differing += file.pixels.rgb[i] == reference.rgb[i] ? 0 : 1;
    EXPECT_EQ(differing, 0) << "pixels unlike the placed picture's";
    if (placement == Placement::Fill) continue;
    // Fit (and Auto, which fits a shape so far from the screen's): the
    // background's bars, the picture's band between.
    for (const int y : {0, 378, 389, 767}) EXPECT_EQ(file.pixels.At(512, y), DesktopColour()) << y;
    EXPECT_NE(file.pixels.At(512, 379), DesktopColour());
    EXPECT_NE(file.pixels.At(512, 388), DesktopColour());
  }
}

// A bitmap there goes the same way: the portrait 30 x 60 fitted on 1024 x
// 768 is 384 columns wide from column 320, in its own colour (a flat
// picture averages to itself), on the background; the setting names the
// wallpaper file, and the bitmap stays as it was.
TEST(PlacementBeforeWindows7, WritesABitmapFittedIntoTheWallpaperFile) {
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  PlacementValuesKept kept;
  WallpaperSentinel sentinel;
  ReportedVersion xp("winxp");
  ProgramFolder folder;
  const std::string bytes = FlatBitmap(30, 60);
  const std::string picture = folder.AddFile("portrait.bmp", bytes);
  const Installed installed = RunWithPlacement(folder, picture, "fit");
  EXPECT_EQ(installed.exitCode, 0u);
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
  EXPECT_EQ(DesktopValue("WallpaperStyle"), StringValue("0"));
  EXPECT_EQ(DesktopValue("TileWallpaper"), StringValue("0"));
  EXPECT_EQ(ReadBytes(picture), bytes);
  const BmpFile file = ParseBmp(ReadBytes(folder.WallpaperPath()));
  ASSERT_EQ(file.pixels.problem, "");
  EXPECT_EQ(file.layoutProblem, "");
  ASSERT_EQ(file.pixels.width, 1024);
  ASSERT_EQ(file.pixels.height, 768);
  int wrong = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      wrong += file.pixels.At(x, y) == (x >= 320 && x < 704 ? Rgb{220, 160, 40} : DesktopColour()) ? 0 : 1;
  EXPECT_EQ(wrong, 0);
}

// From Windows 7 too the file holds the picture placed at the screen's
// size, and the desktop's values name the placement itself, so that the
// system shows the file pixel for pixel; a stretch is placed in the file
// before Windows 7 as well, and named there as it is. Centre and tile keep
// the picture as decoded.
TEST(PlacementOnEveryWindows, WritesTheFilePlacedAtTheScreensSizeAndNamesThePlacement) {
  const PictureSize screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  ASSERT_EQ(screen.width, 1024);
  ASSERT_EQ(screen.height, 768);
  PlacementValuesKept kept;
  WallpaperSentinel sentinel;
  const struct {
    const char* version;
    const char* value;
    Placement placement;
    const char* wallpaperStyle;
    bool placed;
  } cases[] = {
      {"win7", "fit", Placement::Fit, "6", true},       {"win7", "fill", Placement::Fill, "10", true},
      {"win7", "stretch", Placement::Stretch, "2", true}, {"win7", "auto", Placement::Auto, "6", true},
      {"winxp", "stretch", Placement::Stretch, "2", true}, {"win7", "centre", Placement::Centre, "0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.value);
    ReportedVersion version(c.version);
    ProgramFolder folder;
    const std::string picture = folder.CopyFixture("wide.jpg");
    const Installed installed = RunWithPlacement(folder, picture, c.value);
    EXPECT_EQ(installed.exitCode, 0u);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
    EXPECT_EQ(DesktopValue("WallpaperStyle"), StringValue(c.wallpaperStyle));
    EXPECT_EQ(DesktopValue("TileWallpaper"), StringValue("0"));
    const BmpFile file = ParseBmp(ReadBytes(folder.WallpaperPath()));
    ASSERT_EQ(file.pixels.problem, "");
    if (!c.placed) {
      EXPECT_EQ(file.pixels.width, 1001);
      EXPECT_EQ(file.pixels.height, 10);
      continue;
    }
    ASSERT_EQ(file.pixels.width, 1024);
    ASSERT_EQ(file.pixels.height, 768);
    const Pixels reference = PlacedReference(picture, c.placement, screen);
    ASSERT_EQ(reference.problem, "");
    int differing = 0;
    for (size_t i = 0; i < reference.rgb.size(); ++i) differing += file.pixels.rgb[i] == reference.rgb[i] ? 0 : 1;
    EXPECT_EQ(differing, 0) << "pixels unlike the placed picture's";
  }
}

// Under Wine the desktop has one monitor, whatever the X server offers: a
// picture for each monitor asked for changes nothing there. The run makes
// the single change, file for file, flag for flag and value for value, and
// keeps the choice in the file it writes back.
TEST(PicturePerMonitorOnOneMonitor, ChangesAsWithoutIt) {
  const struct {
    const char* name;
    const char* fixture;
    const char* placement;  // the settings file's key line, "" for none
    const char* tail;
  } cases[] = {
      {"a JPEG at logon", "colour.jpg", "", "-w"},
      {"a JPEG filled, applied at once", "wide.jpg", "Placement=fill\r\n", "-now"},
      {"a bitmap applied at once", "picture.bmp", "", "-now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // What a run leaves, with the choice and without it.
    struct Outcome {
      DWORD exitCode = 0;
      size_t boxes = 0;
      std::string settings, wallpaperFile;
      std::optional<RegistryValue> wallpaper, style, tile;
      std::vector<std::string> applied;
    };
    PlacementValuesKept kept;
    WallpaperSentinel sentinel;
    ProgramFolder folder;
    const std::string first = folder.AddFile("first.bmp", TinyBitmap());
    const std::string picture = folder.CopyFixture(c.fixture);
    const std::string third = folder.AddFile("third.bmp", TinyBitmap());
    auto runWith = [&](const std::string& key) {
      DeleteFileA(folder.WallpaperPath().c_str());
      folder.WriteIni(SettingsText({.frequence = 2, .lastChange = 0, .names = {first, picture, third}, .shown = "101"}) +
                      c.placement + key);
      ProgramRun run(folder, c.tail);
      Outcome outcome;
      outcome.exitCode = run.WaitForExit();
      outcome.boxes = run.Boxes().size();
      outcome.settings = folder.ReadIni();
      outcome.wallpaperFile = PathExists(folder.WallpaperPath()) ? ReadBytes(folder.WallpaperPath()) : "";
      outcome.wallpaper = ReadWallpaperSetting();
      outcome.style = DesktopValue("WallpaperStyle");
      outcome.tile = DesktopValue("TileWallpaper");
      for (const SystemParametersCall& call : run.WallpaperCalls()) outcome.applied.push_back(call.wallpaperPath);
      return outcome;
    };
    const Outcome without = runWith(""), with = runWith("MonitorPictures=1\r\n");
    EXPECT_EQ(without.exitCode, 0u);
    EXPECT_EQ(without.boxes, 0u);
    EXPECT_EQ(without.settings, SettingsText({.frequence = 2,
                                              .lastChange = TodayDayNumber(),
                                              .names = {first, picture, third},
                                              .shown = "111"}) +
                                    c.placement);
    EXPECT_NE(without.wallpaper, WallpaperSentinel::Value()) << "the picture is installed";

    EXPECT_EQ(with.exitCode, without.exitCode);
    EXPECT_EQ(with.boxes, without.boxes);
    EXPECT_EQ(with.settings, without.settings + "MonitorPictures=1\r\n");
    EXPECT_TRUE(with.wallpaperFile == without.wallpaperFile) << "the same wallpaper file";
    EXPECT_EQ(with.wallpaper, without.wallpaper);
    EXPECT_EQ(with.style, without.style);
    EXPECT_EQ(with.tile, without.tile);
    EXPECT_EQ(with.applied, without.applied);
  }
}
