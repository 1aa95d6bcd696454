// The composed wallpaper installed: the desktop's values that lay it out
// over the monitors on each Windows, the file as the desktop then shows
// it, the earlier wallpaper kept, and a change that fails.
#include "core/wallpaper/composed_wallpaper.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/wallpaper/earlier_wallpaper.h"
#include "support/bmp_reference.h"
#include "support/kept_wallpaper_values.h"
#include "support/registry_values.h"
#include "support/screen.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"

namespace {


class ComposedWallpaper : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's own wallpaper before Murivo, none kept yet.
    WriteUserString(kDesktopKey, "WallPaper", "C:\\Users\\me\\sea.bmp");
    WriteUserString(kDesktopKey, "WallpaperStyle", "10");
    WriteUserString(kDesktopKey, "TileWallpaper", "0");
    DeleteUserValue(EarlierWallpaperKey, EarlierWallpaperValue);
    DeleteUserValue(EarlierWallpaperKey, EarlierWallpaperStyleValue);
    DeleteUserValue(EarlierWallpaperKey, EarlierTileWallpaperValue);
  }
  void TearDown() override {
    SetMonitorsForTests(std::nullopt);
    SetWindowsVersionForTests(std::nullopt);
    SetDiskSpaceForTests(std::nullopt);
  }
  WallpaperFiles Files() const { return {folder_ / "Wallpaper.bmp", folder_ / "Wallpaper2.bmp"}; }
  std::string Flat(const std::string& name, Rgb colour) const {
    WriteBytes(folder_ / name, FlatBmpFile(40, 40, colour.r, colour.g, colour.b));
    return folder_ / name;
  }
  // Each monitor's one candidate.
  static MonitorPictures OnePictureEach(const std::vector<std::string>& paths) {
    return {[paths](size_t monitor) -> std::optional<std::string> {
              return monitor < paths.size() ? std::optional(paths[monitor]) : std::nullopt;
            },
            [](size_t, const std::string& path, const Failure&) { ADD_FAILURE() << "cannot show " << path; }};
  }
  KeptWallpaperValues kept_;
  TempFolder folder_;
};

}  // namespace

GROUPED_SUITE(kRunsAlone, ComposedWallpaper);

// Windows 8 and later spread the file over the virtual screen from its top
// left (the span style); Windows 7 and earlier tile it from the primary's
// top left, so the file is laid out for that tiling. Either way each
// monitor shows its own picture where the desktop puts the file: the
// monitors here lie left of and above the primary, the system naming the
// primary second.
TEST_F(ComposedWallpaper, EachWindowsShowsEveryMonitorItsOwnPicture) {
  const Rgb primaryColour = {200, 30, 30}, otherColour = {30, 200, 30};
  const std::string primaryPicture = Flat("p.bmp", primaryColour), otherPicture = Flat("o.bmp", otherColour);
  const struct {
    const char* name;
    WindowsVersionForTests version;
    const char* wallpaperStyle;
    const char* tileWallpaper;
  } cases[] = {
      {"Windows XP", {5, 1}, "0", "1"},   {"Windows Vista", {6, 0}, "0", "1"}, {"Windows 7", {6, 1}, "0", "1"},
      {"Windows 8", {6, 2}, "22", "0"},   {"Windows 10", {10, 0}, "22", "0"},
  };
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(-30, -20, 30, 40), MonitorAt(0, 0, 40, 30, true)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowsVersionForTests(c.version);
    const std::vector<MonitorArea> monitors = SystemMonitorAreas();
    ASSERT_EQ(monitors.size(), 2u);
    ASSERT_TRUE(monitors[0].primary);
    const ComposedInstall installed = InstallComposedWallpaper(monitors, OnePictureEach({primaryPicture, otherPicture}),
                                                               Files(), false, Placement::Fill);
    EXPECT_EQ(installed.file, Files().first);
    EXPECT_EQ(installed.shown, (std::vector<std::optional<std::string>>{primaryPicture, otherPicture}));
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(Files().first));
    EXPECT_EQ(ReadUserValue(kDesktopKey, "WallpaperStyle"), StringValue(c.wallpaperStyle));
    EXPECT_EQ(ReadUserValue(kDesktopKey, "TileWallpaper"), StringValue(c.tileWallpaper));
    const Pixels file = ReadBmpFile(Files().first);
    ASSERT_EQ(file.width, 70);
    ASSERT_EQ(file.height, 50);
    const bool tiled = std::string(c.tileWallpaper) == "1";
    // Where the desktop shows file pixel (0, 0): the virtual screen's top
    // left spanned, the primary's tiled.
    const POINT origin = tiled ? POINT{0, 0} : POINT{-30, -20};
    for (size_t m = 0; m < monitors.size(); ++m) {
      const Rgb colour = m == 0 ? primaryColour : otherColour;
      int wrong = 0;
      for (int y = monitors[m].area.top; y < monitors[m].area.bottom; ++y)
        for (int x = monitors[m].area.left; x < monitors[m].area.right; ++x)
          if (!(file.At(((x - origin.x) % 70 + 70) % 70, ((y - origin.y) % 50 + 50) % 50) == colour)) ++wrong;
      EXPECT_EQ(wrong, 0) << "monitor " << m;
    }
  }
}

// The wallpaper the user had is kept before the first change, its
// placement with it, as for one picture; a second wallpaper file is
// removed once the setting names the first.
TEST_F(ComposedWallpaper, KeepsTheEarlierWallpaperAndRemovesTheSecondFile) {
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)});
  WriteBytes(Files().second, FlatBmpFile(3, 2, 1, 2, 3));
  const std::string picture = Flat("p.bmp", {200, 30, 30});
  InstallComposedWallpaper(SystemMonitorAreas(), OnePictureEach({picture, picture}), Files(), false, Placement::Fit);
  EXPECT_EQ(ReadUserValue(EarlierWallpaperKey, EarlierWallpaperValue), StringValue("C:\\Users\\me\\sea.bmp"));
  EXPECT_EQ(ReadUserValue(EarlierWallpaperKey, EarlierWallpaperStyleValue), StringValue("10"));
  EXPECT_EQ(ReadUserValue(EarlierWallpaperKey, EarlierTileWallpaperValue), StringValue("0"));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(Files().first));
  EXPECT_FALSE(PathExists(Files().second));
}

// A change that fails for its file (a full disk) or finds no picture to
// show installs nothing: the setting, the placement and the earlier
// wallpaper's values stay as they were.
TEST_F(ComposedWallpaper, AChangeThatWritesNoFileInstallsNothing) {
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)});
  const std::string picture = Flat("p.bmp", {200, 30, 30});
  SetDiskSpaceForTests(1000);
  const std::optional<Failure> failure = FailureOf([&] {
    InstallComposedWallpaper(SystemMonitorAreas(), OnePictureEach({picture, picture}), Files(), false,
                             Placement::Fill);
  });
  SetDiskSpaceForTests(std::nullopt);
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->OfPicture());
  int unshown = 0;
  const ComposedInstall none = InstallComposedWallpaper(
      SystemMonitorAreas(),
      {[&](size_t) -> std::optional<std::string> {
         return unshown++ < 2 ? std::optional(folder_ / "gone.bmp") : std::nullopt;
       },
       [](size_t, const std::string&, const Failure&) {}},
      Files(), true, Placement::Fill);
  EXPECT_EQ(none.file, "");
  for (const auto& [key, name, value] : {std::tuple{kDesktopKey, "WallPaper", "C:\\Users\\me\\sea.bmp"},
                                         {kDesktopKey, "WallpaperStyle", "10"},
                                         {kDesktopKey, "TileWallpaper", "0"}})
    EXPECT_EQ(ReadUserValue(key, name), StringValue(value)) << name;
  EXPECT_EQ(ReadUserValue(EarlierWallpaperKey, EarlierWallpaperValue), std::nullopt);
  EXPECT_FALSE(PathExists(Files().first));
}
