// The settings file held by other programs (a backup tool, a virus
// scanner): the start waits for a short hold and never puts an empty list
// in the place of one it cannot read.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/win_handles.h"
#include "support/murivo_driver.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// "MV.ini" missing, "MV.ini.tmp" a whole list that another program holds
// open and shares with nobody: the start cannot read the list, so it makes
// no file in its place and ends in the report of the system's error. Once
// the hold ends, the next start takes the list back.
TEST(FaultSuite, AHeldTemporaryListIsNeverReplacedByAnEmptyOne) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = AddPictures(folder, {"p1.bmp", "p2.bmp", "p3.bmp"});
  const std::string list = SettingsText({.frequence = 1, .lastChange = 0, .names = names, .shown = "000"});
  WriteBytes(folder / "MV.ini.tmp", list);
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  {
    SCOPED_TRACE("the temporary list held");
    ++tried;
    FileHandle holder = HoldOpen(folder / "MV.ini.tmp", 0);
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 1u);
    ASSERT_EQ(ended.boxes.size(), 1u);
    EXPECT_NE(ended.boxes[0].text.find("\nI/O error 32."), std::string::npos) << ended.boxes[0].text;
    const bool untouched = !PathExists(folder.IniPath()) && !PathExists(folder / "MV.ini.damaged");
    EXPECT_TRUE(untouched) << "a file was made in the list's place: " << folder.ReadIni();
    lost += !untouched;
  }
  EXPECT_EQ(ReadBytes(folder / "MV.ini.tmp"), list);
  {
    SCOPED_TRACE("the hold ended");
    ++tried;
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    EXPECT_TRUE(ended.boxes.empty()) << ended.boxes[0].text;
    const bool back = ListOf(folder.ReadIni()) == names;
    EXPECT_TRUE(back) << folder.ReadIni();
    EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
    EXPECT_FALSE(PathExists(folder / "MV.ini.damaged"));
    // The change that was due is made from the list taken back.
    EXPECT_NE(ReadWallpaperSetting(), WallpaperSentinel::Value());
    lost += !back;
  }
  PrintFigures("a held temporary list", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// Another program (a backup tool, a virus scanner) holds the settings file
// for a moment without sharing it: the start waits for it and ends as usual.
TEST(FaultSuite, AFileHeldForAMomentIsWaitedFor) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = AddPictures(folder, {"p1.bmp", "p2.bmp"});
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (DWORD holdMs : {150u, 400u}) {
    SCOPED_TRACE("MV.ini held for " + std::to_string(holdMs) + " ms");
    ++tried;
    folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = names, .shown = "00"}));
    FileHandle holder = HoldOpen(folder.IniPath(), 0);
    std::vector<std::unique_ptr<ProgramRun>> runs;
    runs.push_back(StartWindowLess(folder.Path(), "-w", AnswerNo));
    std::thread release([&] {
      Sleep(holdMs);
      holder.Reset();
    });
    hangs += ServeUntilEnd(runs);
    release.join();
    const Ended ended = EndOf(*runs[0]);
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    EXPECT_TRUE(ended.boxes.empty()) << ended.boxes[0].text;
    const std::optional<Settings> saved = WholeSettings(folder.ReadIni());
    const bool changed = saved && saved->names == names && std::count(saved->shown.begin(), saved->shown.end(), '1') == 1;
    EXPECT_TRUE(changed) << folder.ReadIni();
    lost += !(saved && saved->names == names);
  }
  PrintFigures("a file held for a moment", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
