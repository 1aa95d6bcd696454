// A change with a picture for each monitor asked for, on a desktop the seam
// gives two monitors side by side (the primary on the left), on Windows 8,
// whose span style shows the file over the virtual screen as it is: the
// choice and its installation in one process, and the window-less runs
// that make it.
#include "core/rotation/composed_change.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/program_files.h"
#include "core/rotation/picture_choice.h"
#include "core/rotation/random_source.h"
#include "core/rotation/session.h"
#include "core/runs/window_less_run.h"
#include "core/settings/store.h"
#include "support/bmp_reference.h"
#include "support/kept_wallpaper_values.h"
#include "support/registry_values.h"
#include "support/held_pictures.h"
#include "support/held_wallpaper_files.h"
#include "support/scripted_draws.h"
#include "support/screen.h"
#include "support/settings_text.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"

namespace {


// Picture k of a list is all of colour k.
const Rgb kColours[] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {200, 200, 30}, {30, 200, 200}};

// Each monitor 4 x 4 pixels, the second right of the primary: the file is
// 8 x 4, the primary's picture in its left half.
const std::vector<MonitorArea> kTwoMonitors = {{{0, 0, 4, 4}, true}, {{4, 0, 8, 4}, false}};

// What a report was asked about, in order; each answered with `remove`
// (Yes: the picture leaves the list).
struct Reports {
  std::vector<std::string> pictures;
  bool remove = false;
  PictureFailureReport Recorder() {
    return [this](const std::string& path, const std::wstring&, const Failure&) {
      pictures.push_back(path);
      return remove;
    };
  }
};

class ComposedChange : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramDirForTests(folder_.Path());
    SetMonitorsForTests(kTwoMonitors);
    SetWindowsVersionForTests(WindowsVersionForTests{6, 2});
    ScriptDraws({});
    SetDrawSource(ScriptedDraw);
    session_.settingsPath = folder_ / "MV.ini";
    session_.rotation.interval = 3;
    session_.rotation.picturePerMonitor = true;
  }
  void TearDown() override {
    SetDrawSource(nullptr);
    SetWindowsVersionForTests(std::nullopt);
    SetMonitorsForTests(std::nullopt);
    SetProgramDirForTests("");
  }

  // Picture k of the list, a bitmap of colour k, on disk.
  std::string PicturePath(size_t k) const { return folder_ / ("p" + std::to_string(k) + ".bmp"); }
  std::vector<std::string> Paths(size_t count) const {
    std::vector<std::string> paths;
    for (size_t k = 0; k < count; ++k) paths.push_back(PicturePath(k));
    return paths;
  }
  // The list with these flags ('1' shown), each picture on disk.
  void List(const std::string& flags) {
    HoldPictures(session_, {});
    for (size_t k = 0; k < flags.size(); ++k) {
      WriteBytes(PicturePath(k), FlatBmpFile(6, 5, kColours[k].r, kColours[k].g, kColours[k].b));
      AddHeldPicture(session_, PicturePath(k), flags[k] == '1');
    }
  }
  // The pictures the wallpaper file shows on the two monitors, by their
  // place in kColours: -1 for a monitor of another colour or of more than
  // one.
  std::vector<int> Shown() const {
    const BmpFile file = ParseBmp(ReadBytes(WallpaperFilePath()));
    EXPECT_EQ(file.pixels.problem, "");
    EXPECT_EQ(file.pixels.width, 8);
    EXPECT_EQ(file.pixels.height, 4);
    std::vector<int> shown;
    if (file.pixels.width != 8 || file.pixels.height != 4) return shown;
    for (int left : {0, 4}) {
      int picture = -1;
      for (int k = 0; k < static_cast<int>(std::size(kColours)); ++k)
        if (file.pixels.At(left, 0) == kColours[k]) picture = k;
      for (int y = 0; y < 4; ++y)
        for (int x = left; x < left + 4; ++x)
          if (!(file.pixels.At(x, y) == file.pixels.At(left, 0))) picture = -1;
      shown.push_back(picture);
    }
    return shown;
  }
  // The settings file as the change writes it for the first `count`
  // pictures with these flags.
  std::string Written(int lastChange, const std::vector<std::string>& names, const std::string& flags) const {
    return SettingsText({.frequence = 3, .lastChange = lastChange, .names = names, .shown = flags}) +
           "MonitorPictures=1\r\n";
  }

  KeptWallpaperValues kept_;
  RandomSource random_{std::mt19937::default_seed};
  TempFolder folder_;
  RotationSession session_;
};


}  // namespace

// Each case installs a wallpaper: the user's values are the end-to-end
// tests' too.
GROUPED_SUITE(kRunsAlone, ComposedChange);

// One unshown picture for each monitor, each marked, none twice; a cycle
// that runs out begins again for the other monitor; a list shorter than
// the monitors shows its picture again.
TEST_F(ComposedChange, EachMonitorShowsAnUnshownPictureOfItsOwnAndEachIsMarked) {
  const struct {
    const char* name;
    const char* flags;
    std::vector<int> draws;
    std::vector<int> shown;  // the pictures on the primary and on the other monitor
    const char* flagsAfter;
  } cases[] = {
      {"two unshown, none twice", "0000", {1, 1, 3}, {1, 3}, "0101"},
      {"the cycle ends on the primary", "1101", {2}, {2, 0}, "1000"},
      {"every picture shown", "111", {1}, {0, 1}, "110"},
      {"one picture for two monitors", "0", {}, {0, 0}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List(c.flags);
    session_.changeDue = true;
    session_.rotation.lastChangeDay = 0;
    ScriptDraws(c.draws);
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, Reports().Recorder(), random_);
    EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(session_.installedPosition, c.shown[0]);
    EXPECT_EQ(ReadBytes(session_.settingsPath), Written(TodayDayNumber(), Paths(strlen(c.flags)), c.flagsAfter));
    EXPECT_EQ(ReadUserValue(kDesktopKey, "WallPaper"), StringValue(WallpaperFilePath()));
    EXPECT_EQ(ReadUserValue(kDesktopKey, "WallpaperStyle"), StringValue("22")) << "spanned over both monitors";
    EXPECT_EQ(ReadUserValue(kDesktopKey, "TileWallpaper"), StringValue("0"));
  }
}

// A drawn picture that cannot be shown is reported once, marked (or taken
// off the list on the user's word), and the next unshown picture takes its
// monitor.
TEST_F(ComposedChange, APictureThatCannotBeShownIsReportedAndTheNextTakesItsMonitor) {
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "taken off" : "kept");
    List("0000");
    WriteBytes(PicturePath(1), "Dear user,\r\nthis is no picture.\r\n");
    session_.changeDue = true;
    // Kept: 2 fails; 3 and 4 follow. Taken off: the list is 1, 3, 4, and
    // 3 (now the second) and 4 follow.
    ScriptDraws(remove ? std::vector<int>{1, 1, 1, 2} : std::vector<int>{1, 2, 3});
    Reports reports;
    reports.remove = remove;
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
    EXPECT_EQ(reports.pictures, std::vector<std::string>{PicturePath(1)});
    EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3}));
    const std::string written =
        remove ? Written(TodayDayNumber(), {PicturePath(0), PicturePath(2), PicturePath(3)}, "011")
               : Written(TodayDayNumber(), Paths(4), "0111");
    EXPECT_EQ(ReadBytes(session_.settingsPath), written);
  }
}

// The wallpaper file cannot be written: nothing is installed, and the
// flags and the day are as they were; the failure goes on.
TEST_F(ComposedChange, AWallpaperFileThatCannotBeWrittenInstallsNothingAndRecordsNothing) {
  List("0010");
  session_.changeDue = true;
  session_.rotation.lastChangeDay = TodayDayNumber();  // as the schedule moved it
  session_.lastChangeMade = 4;
  ScriptDraws({0, 1});
  const std::optional<RegistryValue> wallpaper = ReadUserValue(kDesktopKey, "WallPaper");
  {
    HeldWallpaperFiles held;
    ASSERT_TRUE(held.Held());
    EXPECT_THROW(
        ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, Reports().Recorder(), random_),
        Failure);
  }
  std::string flags;
  for (const Picture& picture : session_.rotation.pictures) flags += picture.shown ? '1' : '0';
  EXPECT_EQ(flags, "0010");
  EXPECT_EQ(session_.rotation.lastChangeDay, 4);
  EXPECT_EQ(session_.installedPosition, -1);
  EXPECT_FALSE(PathExists(session_.settingsPath));
  EXPECT_EQ(ReadUserValue(kDesktopKey, "WallPaper"), wallpaper);
}

// The editor's Install of a selected picture: that picture on the primary
// monitor, a drawn one on the other, both marked, the interval restarted.
// One that cannot be shown changes nothing, and its failure goes on.
TEST_F(ComposedChange, AChosenPictureShowsOnThePrimaryAndADrawnOneBesideIt) {
  List("0100");
  session_.rotation.lastChangeDay = 5;
  ScriptDraws({2, 0});  // the chosen 3 is not drawn again; 1 is
  EXPECT_FALSE(ChooseAndInstall(session_, ApplyMode::AtNextLogon, 2, false, Reports().Recorder(), random_));
  EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
  EXPECT_EQ(Shown(), (std::vector<int>{2, 0}));
  EXPECT_EQ(session_.installedPosition, 2);
  EXPECT_EQ(ReadBytes(session_.settingsPath), Written(TodayDayNumber(), Paths(4), "1110"));

  List("0000");
  WriteBytes(PicturePath(2), "not a picture");
  session_.changeDue = false;
  session_.rotation.lastChangeDay = 5;
  session_.installedPosition = 0;
  WriteBytes(session_.settingsPath, "as it was");
  const std::string file = ReadBytes(WallpaperFilePath());
  Reports reports;
  EXPECT_THROW(ChooseAndInstall(session_, ApplyMode::Now, 2, false, reports.Recorder(), random_), Failure);
  EXPECT_TRUE(reports.pictures.empty()) << "the caller reports it";
  for (const Picture& picture : session_.rotation.pictures) EXPECT_FALSE(picture.shown) << picture.path;
  EXPECT_FALSE(session_.changeDue);
  EXPECT_EQ(session_.rotation.lastChangeDay, 5);
  EXPECT_EQ(session_.installedPosition, 0);
  EXPECT_EQ(ReadBytes(session_.settingsPath), "as it was");
  EXPECT_TRUE(ReadBytes(WallpaperFilePath()) == file) << "the wallpaper file as it was";
}

// With one monitor, or with the choice off, a change is the single one: a
// bitmap is named as it is, and no file is composed.
TEST_F(ComposedChange, WithOneMonitorOrWithoutTheChoiceAChangeShowsOnePicture) {
  const struct {
    const char* name;
    std::vector<MonitorArea> monitors;
    bool perMonitor;
  } cases[] = {
      {"one monitor", {{{0, 0, 4, 4}, true}}, true},
      {"no monitor named", {}, true},
      {"two monitors, the choice off", kTwoMonitors, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetMonitorsForTests(c.monitors);
    DeleteFileA(WallpaperFilePath().c_str());
    List("0");
    session_.rotation.picturePerMonitor = c.perMonitor;
    session_.changeDue = true;
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, Reports().Recorder(), random_);
    EXPECT_EQ(ReadUserValue(kDesktopKey, "WallPaper"), StringValue(PicturePath(0)));
    EXPECT_FALSE(PathExists(WallpaperFilePath()));
    EXPECT_TRUE(session_.rotation.pictures[0].shown);
  }
}

// The logon run (-w) and the next picture asked for (-next) read the
// settings file, make the change for both monitors and write it back;
// a logon run that finds no change due changes nothing.
TEST_F(ComposedChange, TheWindowLessRunsShowAPictureOnEachMonitor) {
  const struct {
    const char* name;
    RunStart start;
    ApplyMode mode;
    int daysSinceChange;
    bool changes;
  } cases[] = {
      {"the logon run, due", RunStart::Asked, ApplyMode::AtNextLogon, 3, true},
      {"the logon run, not due", RunStart::Asked, ApplyMode::AtNextLogon, 1, false},
      {"the next picture, not due", RunStart::NextPicture, ApplyMode::Now, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    List("10010");
    DeleteFileA(WallpaperFilePath().c_str());
    const std::string before = Written(TodayDayNumber() - c.daysSinceChange, Paths(5), "10010");
    WriteBytes(session_.settingsPath, before);
    ScriptDraws(c.changes ? std::vector<int>{2, 3, 2, 1} : std::vector<int>{});  // 3; 4 is shown, 3 taken, 2
    RunWindowLess(c.start, c.mode, {Reports().Recorder(), nullptr, nullptr}, random_);
    EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
    if (!c.changes) {
      EXPECT_EQ(ReadBytes(session_.settingsPath), before);
      EXPECT_FALSE(PathExists(WallpaperFilePath()));
      continue;
    }
    EXPECT_EQ(Shown(), (std::vector<int>{2, 1}));
    EXPECT_EQ(ReadBytes(session_.settingsPath), Written(TodayDayNumber(), Paths(5), "11110"));
    EXPECT_EQ(ReadUserValue(kDesktopKey, "WallPaper"), StringValue(WallpaperFilePath()));
  }
}
