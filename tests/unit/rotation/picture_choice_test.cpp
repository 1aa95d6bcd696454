#include "core/rotation/picture_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/platform/failure.h"
#include "core/platform/program_files.h"
#include "core/rotation/random_source.h"
#include "core/rotation/session.h"
#include "core/rotation/schedule.h"
#include "core/settings/store.h"
#include "support/fixtures.h"
#include "support/held_pictures.h"
#include "support/held_wallpaper_files.h"
#include "support/scripted_draws.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

// For the cases where nothing fails: a report fails the test.
PictureFailureReport NoReport() {
  return [](const std::string& path, const std::wstring&, const Failure&) {
    ADD_FAILURE() << "a failure was reported: " << path;
    return false;
  };
}

// The pictures' paths stay empty and a change applies at the next logon:
// installing then records nothing and applies nothing, so these cases never touch the
// desktop settings the end-to-end tests check. The settings file goes to a
// folder of the case's own.
class PictureChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramDirForTests(folder_.Path());
    session_.settingsPath = folder_ / "MV.ini";
    session_.rotation.interval = 3;
    ScriptDraws({});
    SetDrawSource(ScriptedDraw);
  }
  void TearDown() override {
    SetDrawSource(nullptr);
    SetProgramDirForTests("");
  }
  void List(std::initializer_list<bool> flags) {
    HoldPictures(session_, {});
    for (bool flag : flags) AddHeldPicture(session_, "", flag);
  }
  std::string Saved() const { return ReadBytes(session_.settingsPath); }

  // The run's own source, seeded as a new engine is; the cases script
  // their draws through the test's draw source.
  RandomSource random_{std::mt19937::default_seed};
  TempFolder folder_;
  // The case's own run: its rotation and settings file.
  RotationSession session_;
};


}  // namespace

TEST_F(PictureChoice, NothingHappensWhenNoChangeIsDue) {
  List({false, false});
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, -1);
  EXPECT_FALSE(session_.rotation.pictures[0].shown || session_.rotation.pictures[1].shown);
  EXPECT_FALSE(PathExists(session_.settingsPath));
}

TEST_F(PictureChoice, DrawsUntilAnUnshownPositionAndMarksIt) {
  List({true, false, true, false});
  session_.changeDue = true;
  session_.rotation.lastChangeDay = 739370;
  ScriptDraws({0, 1022, 4, 1});  // positions 1, 3, 1 are shown; 1 mod 4 + 1 = 2 is not
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, NoReport(), random_);
  EXPECT_EQ(ScriptedDrawsTaken(), 4);
  EXPECT_EQ(session_.installedPosition, 1);
  EXPECT_TRUE(session_.rotation.pictures[1].shown);
  EXPECT_FALSE(session_.rotation.pictures[3].shown);
  EXPECT_TRUE(session_.changeDue);
  EXPECT_EQ(session_.rotation.lastChangeDay, TodayDayNumber());
  EXPECT_EQ(Saved(), "[MV]\r\nFrequence=3\r\nCount=4\r\nLastChange=" + std::to_string(TodayDayNumber()) +
                         "\r\n[Names]\r\nName1=\r\nName2=\r\nName3=\r\nName4=\r\n[Were]\r\n"
                         "Was1=1\r\nWas2=1\r\nWas3=1\r\nWas4=0\r\n");
}

TEST_F(PictureChoice, ADrawMapsByRemainderSoLowPositionsWeighMore) {
  // 1024 = 1 * 1000 + 24: positions 1 to 24 are reached by two draws each.
  const struct {
    int count, r, position;
  } cases[] = {
      {1000, 999, 1000}, {1000, 1000, 1}, {1000, 1023, 24}, {1000, 23, 24}, {1000, 24, 25},
      {3, 1023, 1},      {3, 1022, 3},    {2, 1023, 2},     {1024, 1023, 1024},
  };
  for (const auto& c : cases) {
    HoldPictures(session_, std::vector<::Picture>(static_cast<size_t>(c.count)));
    session_.changeDue = true;
    ScriptDraws({c.r});
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, NoReport(), random_);
    EXPECT_EQ(session_.installedPosition, c.position - 1) << c.count << ' ' << c.r;
  }
}

TEST_F(PictureChoice, AllShownStartsANewCycleWithPictureOne) {
  List({true, true, true, true});
  session_.changeDue = true;
  session_.rotation.lastChangeDay = TodayDayNumber();  // as the run's first check left it
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, NoReport(), random_);
  EXPECT_EQ(ScriptedDrawsTaken(), 0);
  EXPECT_EQ(session_.installedPosition, 0);
  EXPECT_TRUE(session_.rotation.pictures[0].shown);
  EXPECT_FALSE(session_.rotation.pictures[1].shown || session_.rotation.pictures[2].shown ||
               session_.rotation.pictures[3].shown);
  EXPECT_FALSE(session_.changeDue);
  EXPECT_NE(Saved().find("Was1=1\r\nWas2=0\r\nWas3=0\r\nWas4=0\r\n"), std::string::npos);
}

TEST_F(PictureChoice, OnePictureIsChosenWithoutADraw) {
  List({false});
  session_.changeDue = true;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, 0);
  EXPECT_TRUE(session_.rotation.pictures[0].shown);
  // Shown: a new cycle brings it again and its flag stays.
  session_.changeDue = true;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, 0);
  EXPECT_TRUE(session_.rotation.pictures[0].shown);
  EXPECT_EQ(ScriptedDrawsTaken(), 0);
}

TEST_F(PictureChoice, AnExplicitIndexIsInstalledEvenWhenShown) {
  List({true, false, true, false});
  session_.rotation.lastChangeDay = 5;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, 2, false, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, 2);
  EXPECT_TRUE(session_.rotation.pictures[2].shown);
  EXPECT_TRUE(session_.rotation.pictures[0].shown);
  EXPECT_FALSE(session_.rotation.pictures[1].shown);
  EXPECT_EQ(session_.rotation.lastChangeDay, TodayDayNumber());  // the interval restarts
  // All shown and an index: still that picture, no new cycle.
  List({true, true});
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, 1, false, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, 1);
  EXPECT_TRUE(session_.rotation.pictures[0].shown && session_.rotation.pictures[1].shown);
}

TEST_F(PictureChoice, KeepUnmarkedLeavesTheChosenFlag) {
  List({true, false, true});
  session_.changeDue = true;
  ScriptDraws({1});
  ChooseAndInstall(session_, ApplyMode::Now, std::nullopt, true, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, 1);
  EXPECT_FALSE(session_.rotation.pictures[1].shown);
  // When all are shown the other flags are still cleared.
  List({true, true, true});
  session_.changeDue = true;
  ChooseAndInstall(session_, ApplyMode::Now, std::nullopt, true, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, 0);
  EXPECT_TRUE(session_.rotation.pictures[0].shown);
  EXPECT_FALSE(session_.rotation.pictures[1].shown || session_.rotation.pictures[2].shown);
  EXPECT_TRUE(PathExists(session_.settingsPath));
}

TEST_F(PictureChoice, MoreThan1024PicturesMakeNoDraw) {
  for (int k = 1; k <= MaxPictures; ++k) AddHeldPicture(session_, "", k % 2 == 0);
  session_.statedCount = 2000;
  session_.changeDue = true;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, NoReport(), random_);
  EXPECT_EQ(ScriptedDrawsTaken(), 0);
  EXPECT_EQ(session_.installedPosition, 0);
  for (int k = 2; k <= MaxPictures; ++k)
    ASSERT_FALSE(session_.rotation.pictures[static_cast<size_t>(k - 1)].shown) << k;
  // An explicit index within the first 1024 is installed as usual.
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, 699, false, NoReport(), random_);
  EXPECT_EQ(session_.installedPosition, 699);
  EXPECT_TRUE(session_.rotation.pictures[699].shown);
}

// The list emptied after an install: neither the install command without
// a selection nor the closing choice installs or writes anything, whatever
// pictures the list still held past its count.
TEST_F(PictureChoice, AnEmptiedListInstallsNothing) {
  for (bool keepUnmarked : {false, true}) {
    SCOPED_TRACE(keepUnmarked ? "the closing choice" : "the install command");
    HoldPictures(session_, {{folder_ / "removed.bmp", false}});
    session_.statedCount = 0;
    session_.installedPosition = -1;
    session_.changeDue = true;  // a picture was installed earlier in the run
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, keepUnmarked, NoReport(), random_);
    EXPECT_EQ(session_.installedPosition, -1);
    EXPECT_FALSE(session_.rotation.pictures[0].shown);
    EXPECT_FALSE(PathExists(session_.settingsPath));
    EXPECT_EQ(ScriptedDrawsTaken(), 0);
  }
}

// The failures the choice reports and goes on after, as kind and message,
// in order, with the pictures they were reported for; each answered with
// `remove` (Yes: the picture leaves the list).
struct Reports {
  std::vector<std::string> seen;
  std::vector<std::string> pictures;
  bool remove = false;
  PictureFailureReport Recorder() {
    return [this](const std::string& path, const std::wstring&, const Failure& failure) {
      pictures.push_back(path);
      seen.push_back(FailureKindName(failure.Kind()) + ": " + failure.Message());
      return remove;
    };
  }
};

// libjpeg's code for a file that is not a JPEG picture.
const std::string kJpegReport = "EJPEG: JPEG error #" + std::to_string(JERR_NO_SOI);

// A picture that fails to convert is skipped in the same call; the empty
// name stands for one that installs (it records nothing).
TEST_F(PictureChoice, APictureThatFailsIsMarkedAndTheNextIsTried) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "not a picture");
  List({false, false, false});
  session_.rotation.pictures[0].path = broken;
  session_.rotation.pictures[2].path = broken;
  session_.changeDue = true;
  ScriptDraws({0, 0, 2, 1});  // 1 fails; 1 is tried already; 3 fails; 2 installs
  Reports reports;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
  // Each failure reported once.
  EXPECT_EQ(reports.seen, (std::vector<std::string>{kJpegReport, kJpegReport}));
  EXPECT_EQ(session_.installedPosition, 1);
  EXPECT_TRUE(session_.rotation.pictures[0].shown && session_.rotation.pictures[1].shown &&
              session_.rotation.pictures[2].shown);
  EXPECT_EQ(Saved(), "[MV]\r\nFrequence=3\r\nCount=3\r\nLastChange=" + std::to_string(TodayDayNumber()) +
                         "\r\n[Names]\r\nName1=" + broken + "\r\nName2=\r\nName3=" + broken +
                         "\r\n[Were]\r\nWas1=1\r\nWas2=1\r\nWas3=1\r\n");
}

// The picture that fails is the last unshown one of its cycle: the new
// cycle's pictures are tried in the same call, picture 1 excepted, which
// has failed already.
TEST_F(PictureChoice, TheLastUnshownPictureFailingBeginsTheNewCycleAtOnce) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "not a picture");
  List({false, true, true});
  session_.rotation.pictures[0].path = broken;
  session_.changeDue = true;
  ScriptDraws({0, 2});  // 1 is tried already; 3 installs
  Reports reports;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
  EXPECT_EQ(reports.seen, std::vector<std::string>{kJpegReport});
  EXPECT_EQ(session_.installedPosition, 2);
  EXPECT_EQ(Saved(), "[MV]\r\nFrequence=3\r\nCount=3\r\nLastChange=" + std::to_string(TodayDayNumber()) +
                         "\r\n[Names]\r\nName1=" + broken +
                         "\r\nName2=\r\nName3=\r\n[Were]\r\nWas1=1\r\nWas2=0\r\nWas3=1\r\n");
}

// Each picture's own failure is reported with its picture, the last one
// too: nothing is left for the caller to report.
TEST_F(PictureChoice, WhenEveryCandidateFailsTheDayIsUsedAndEachIsReported) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "not a picture");
  // All shown: the new cycle's picture 1 fails, then 2; nothing is left.
  List({true, true});
  session_.rotation.pictures[0].path = broken;
  session_.rotation.pictures[1].path = broken;
  session_.changeDue = true;
  ScriptDraws({1});
  Reports reports;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, true, reports.Recorder(), random_);
  EXPECT_EQ(reports.seen, (std::vector<std::string>{kJpegReport, kJpegReport}));
  EXPECT_EQ(reports.pictures, (std::vector<std::string>{broken, broken}));
  EXPECT_TRUE(session_.rotation.pictures[0].shown && session_.rotation.pictures[1].shown);
  EXPECT_EQ(session_.rotation.lastChangeDay, TodayDayNumber());
  EXPECT_NE(Saved().find("\r\nWas1=1\r\nWas2=1\r\n"), std::string::npos) << Saved();
}

// Answered Yes, the picture that failed leaves the list, the pictures
// after it move up with their flags, and what this call tried moves with
// them: the next candidate is drawn among the pictures still listed.
TEST_F(PictureChoice, APictureTheUserTakesOffLeavesTheListAndTheNextIsTried) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "not a picture");
  List({false, true, false, true});
  session_.rotation.pictures[1].path = "shown";
  session_.rotation.pictures[2].path = broken;
  session_.rotation.pictures[3].path = "last";
  session_.changeDue = true;
  ScriptDraws({2, 0});  // 3 fails and goes; then 1 (of the three left) installs
  Reports reports;
  reports.remove = true;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
  EXPECT_EQ(reports.pictures, std::vector<std::string>{broken});
  EXPECT_EQ(session_.statedCount, 3);
  EXPECT_EQ(session_.installedPosition, 0);
  EXPECT_EQ(Saved(), "[MV]\r\nFrequence=3\r\nCount=3\r\nLastChange=" + std::to_string(TodayDayNumber()) +
                         "\r\n[Names]\r\nName1=\r\nName2=shown\r\nName3=last\r\n[Were]\r\nWas1=1\r\nWas2=1\r\nWas3=1\r\n");
  EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
}

// The only picture goes: the list saved is empty, and nothing is left to
// report. An empty list makes no change due, and the date stays.
TEST_F(PictureChoice, TheOnlyPictureTakenOffLeavesAnEmptyList) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "not a picture");
  List({false});
  session_.rotation.pictures[0].path = broken;
  session_.changeDue = true;
  Reports reports;
  reports.remove = true;
  ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
  EXPECT_EQ(reports.pictures, std::vector<std::string>{broken});
  EXPECT_EQ(session_.statedCount, 0);
  EXPECT_EQ(Saved(), "[MV]\r\nFrequence=3\r\nCount=0\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n");
}

// A last failure that is no picture's own (the wallpaper file) goes on to
// the caller's report, and no picture leaves the list for it.
TEST_F(PictureChoice, AWallpaperFileFailingLastGoesOnAndTakesNothingOff) {
  List({false});
  session_.rotation.pictures[0].path = FixturePath("colour.jpg");
  session_.changeDue = true;
  session_.rotation.lastChangeDay = TodayDayNumber();  // as the schedule moved it
  session_.lastChangeMade = 4;
  Reports reports;
  reports.remove = true;
  HeldWallpaperFiles held;
  ASSERT_TRUE(held.Held());
  EXPECT_THROW(ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_),
               Failure);
  EXPECT_TRUE(reports.seen.empty());
  EXPECT_EQ(session_.statedCount, 1);
  // No change was made: nothing is recorded, in memory or in the file.
  EXPECT_FALSE(session_.rotation.pictures[0].shown);
  EXPECT_EQ(session_.rotation.lastChangeDay, 4);
  EXPECT_EQ(session_.installedPosition, -1);
  EXPECT_FALSE(PathExists(session_.settingsPath));
}

// An interval of minutes or hours counts from the minute of the last
// change: a change that the wallpaper file kept from being made, saved
// for the picture it marked as one that cannot be shown, keeps that
// minute as it was, and the next run makes the change.
TEST_F(PictureChoice, AChangeNotMadeKeepsTheMinuteOfTheLastOneForTheNextRun) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "not a picture");
  Rotation held;
  held.interval = 30;
  held.intervalUnit = IntervalUnit::Minutes;
  held.lastChangeDay = 4;
  held.lastChangeMinute = 100000;
  held.pictures = {{broken, false}, {FixturePath("colour.jpg"), false}};
  WriteSettingsFile(session_.settingsPath, held, 2);
  LoadSettings(session_, [](const std::wstring&) { return false; });
  CheckSchedule(session_);
  ASSERT_TRUE(session_.changeDue);
  ScriptDraws({0, 1});  // the broken picture first, then the JPEG at the held file
  Reports reports;
  {
    HeldWallpaperFiles files;
    ASSERT_TRUE(files.Held());
    EXPECT_THROW(
        ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_),
        Failure);
  }
  EXPECT_EQ(reports.pictures, std::vector<std::string>{broken});
  const StoredSettings saved = ReadSettingsFile(session_.settingsPath);
  EXPECT_EQ(saved.rotation.lastChangeDay, 4);
  EXPECT_EQ(saved.rotation.lastChangeMinute, std::optional<int64_t>(100000));
  EXPECT_TRUE(saved.rotation.pictures[0].shown);
  EXPECT_FALSE(saved.rotation.pictures[1].shown);
  // The next run finds the change due.
  RotationSession next;
  next.settingsPath = session_.settingsPath;
  LoadSettings(next, [](const std::wstring&) { return false; });
  CheckSchedule(next);
  EXPECT_TRUE(next.changeDue);
}

TEST_F(PictureChoice, AChosenPictureThatFailsChangesNothing) {
  const std::string broken = folder_ / "broken.jpg";
  WriteBytes(broken, "not a picture");
  List({false, false, false});
  session_.rotation.pictures[2].path = broken;
  session_.rotation.lastChangeDay = 5;
  session_.installedPosition = 0;
  WriteBytes(session_.settingsPath, "as it was");
  Reports reports;
  EXPECT_THROW(ChooseAndInstall(session_, ApplyMode::Now, 2, false, reports.Recorder(), random_), Failure);
  EXPECT_TRUE(reports.seen.empty());
  EXPECT_FALSE(session_.rotation.pictures[2].shown);
  EXPECT_FALSE(session_.changeDue);
  EXPECT_EQ(session_.rotation.lastChangeDay, 5);
  EXPECT_EQ(session_.installedPosition, 0);
  EXPECT_EQ(Saved(), "as it was");
}

// A wallpaper file that cannot be written (held by another program, or a
// full disk) fails every conversion alike: after the first, the other JPEG
// pictures are left unshown for the next run, and a bitmap is still tried.
TEST_F(PictureChoice, AWallpaperFileThatCannotBeWrittenPassesOverTheOtherJpegPictures) {
  List({false, false, false});
  session_.rotation.pictures[0].path = FixturePath("colour.jpg");
  session_.rotation.pictures[1].path = FixturePath("colour.jpg");
  session_.changeDue = true;
  ScriptDraws({0, 0, 1, 2});  // 1 fails; 1 tried, 2 passed over; 3 installs
  Reports reports;
  {
    HeldWallpaperFiles held;
    ASSERT_TRUE(held.Held());
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
  }
  EXPECT_EQ(reports.seen, std::vector<std::string>{"EFCreateError: Cannot create file " + WallpaperFilePath()});
  EXPECT_EQ(session_.installedPosition, 2);
  // The JPEG picture was never shown: it stays unmarked, as the other.
  EXPECT_FALSE(session_.rotation.pictures[0].shown);
  EXPECT_FALSE(session_.rotation.pictures[1].shown);
  EXPECT_TRUE(session_.rotation.pictures[2].shown);
  EXPECT_NE(Saved().find("\r\nWas1=0\r\nWas2=0\r\nWas3=1\r\n"), std::string::npos) << Saved();
}

// What needs the wallpaper file is told by what a file holds, not by its
// name: a PNG named as a bitmap, a JPEG named as a GIF and a WebP picture
// are all passed over once the wallpaper file cannot be written.
TEST_F(PictureChoice, AWallpaperFileThatCannotBeWrittenPassesOverEveryConvertedPictureByItsContent) {
  const std::string pngAsBitmap = folder_ / "png.bmp", jpegAsGif = folder_ / "jpeg.gif";
  ASSERT_TRUE(CopyFileA(FixturePath("formats\\png_rgb.png").c_str(), pngAsBitmap.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(FixturePath("colour.jpg").c_str(), jpegAsGif.c_str(), FALSE));
  List({false, false, false, false, false});
  session_.rotation.pictures[0].path = FixturePath("colour.jpg");
  session_.rotation.pictures[1].path = pngAsBitmap;
  session_.rotation.pictures[2].path = jpegAsGif;
  session_.rotation.pictures[3].path = FixturePath("formats\\webp_lossy.webp");
  session_.changeDue = true;
  ScriptDraws({0, 4});  // 1 fails; 2 to 4 passed over; 5 (an empty entry) installs
  Reports reports;
  {
    HeldWallpaperFiles held;
    ASSERT_TRUE(held.Held());
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
  }
  EXPECT_EQ(reports.seen, std::vector<std::string>{"EFCreateError: Cannot create file " + WallpaperFilePath()});
  EXPECT_EQ(session_.installedPosition, 4);
  EXPECT_NE(Saved().find("\r\nWas1=0\r\nWas2=0\r\nWas3=0\r\nWas4=0\r\nWas5=1\r\n"), std::string::npos) << Saved();
  EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
}

// A picture whose own file fails (a file named as a bitmap that holds
// none) says nothing of the wallpaper file: the JPEG pictures are still
// tried. Here the JPEG fails too, at the wallpaper file held by another
// program, and only then are the JPEG pictures passed over.
TEST_F(PictureChoice, APicturesOwnFileErrorDoesNotPassOverTheJpegPictures) {
  const std::string letter = folder_ / "letter.bmp";
  WriteBytes(letter, "Dear user,\r\nthis is no picture.\r\n");
  List({false, false, false, false});
  session_.rotation.pictures[0].path = letter;
  session_.rotation.pictures[1].path = FixturePath("colour.jpg");
  session_.rotation.pictures[2].path = FixturePath("colour.jpg");
  session_.changeDue = true;
  ScriptDraws({0, 1, 1, 2, 3});  // 1 fails; 2 fails; 2 tried, 3 passed over; 4 installs
  Reports reports;
  {
    HeldWallpaperFiles held;
    ASSERT_TRUE(held.Held());
    ChooseAndInstall(session_, ApplyMode::AtNextLogon, std::nullopt, false, reports.Recorder(), random_);
  }
  EXPECT_EQ(reports.seen, (std::vector<std::string>{"EFileError: I/O error 13",
                                                    "EFCreateError: Cannot create file " + WallpaperFilePath()}));
  EXPECT_EQ(session_.installedPosition, 3);
  EXPECT_NE(Saved().find("\r\nWas1=1\r\nWas2=0\r\nWas3=0\r\nWas4=1\r\n"), std::string::npos) << Saved();
  EXPECT_TRUE(ScriptedDrawsAllTaken()) << "a scripted draw was not taken";
}
