// The run the scheduled task starts (-t) at an unlock and at noon, while
// the user works: it changes a due wallpaper at once, and otherwise, or
// beside another run of the program or the open editor, ends at once
// without a window or a box, writing nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/murivo_driver.h"
#include "support/program_boxes.h"

namespace {

// A list whose first picture is present and not yet shown, and second
// gone: a run that reads the list the way the logon run does asks about
// the gone one first, and a due change installs the present one.
struct ListWithAGonePicture {
  explicit ListWithAGonePicture(const ProgramFolder& folder, int lastChange)
      : present(folder.AddFile("present.bmp", TinyBitmap())), gone(folder / "gone.bmp") {
    text = SettingsText({.frequence = 3, .lastChange = lastChange, .names = {present, gone}, .shown = "01"});
    folder.WriteIni(text);
    SetFileDate(folder.IniPath(), 2020, 1, 2);
  }
  std::string present, gone, text;
};

TEST(ScheduledRun, WithAChangeDueInstallsAndAppliesItAtOnce) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("picture.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.frequence = 2, .lastChange = TodayDayNumber() - 2, .names = {picture}, .shown = "0"}));
  ProgramRun run(folder, "-t");
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture));
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 2, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}));
  const std::vector<SystemParametersCall> applied = run.WallpaperCalls();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].wallpaperPath, picture);
  EXPECT_EQ(applied[0].winIni, static_cast<UINT>(SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
}

// No change due: not even the question about a gone picture, which the
// logon run asks, comes; the file is not touched, nor made where missing.
TEST(ScheduledRun, WithNoChangeDueEndsAtOnceWithoutAWindowOrABoxAndWritesNothing) {
  WallpaperSentinel sentinel;
  const struct {
    const char* name;
    bool withList;
    int daysSinceChange;
  } cases[] = {{"changed today", true, 0}, {"two days ago of three", true, 2}, {"no settings file", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    std::unique_ptr<ListWithAGonePicture> list;
    if (c.withList) list = std::make_unique<ListWithAGonePicture>(folder, TodayDayNumber() - c.daysSinceChange);
    const uint64_t written = LastWriteTime(folder.IniPath());
    const std::vector<std::string> entries = folder.Entries();
    ProgramRun run(folder, "-t");
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
    EXPECT_TRUE(run.WallpaperCalls().empty());
    EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
    EXPECT_EQ(folder.Entries(), entries);
    if (list) {
      EXPECT_EQ(folder.ReadIni(), list->text);
      EXPECT_EQ(LastWriteTime(folder.IniPath()), written);
    }
  }
}

// The logon run waits on its question about a gone picture: a scheduled
// run started then ends at once and changes nothing; the logon run then
// makes the change as it would alone.
TEST(ScheduledRun, BesideAnotherRunEndsAtOnceAndChangesNothing) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const ListWithAGonePicture list(folder, 0);
  bool scheduledRan = false;
  ProgramRun logon(folder, "-w",
                   {.boxes = {MissingPicturesBox({list.gone}, IDNO)}, .onBox = [&](const BoxSeen&) {
                      ProgramRun scheduled(folder, "-t");
                      EXPECT_EQ(scheduled.WaitForExit(10000), 0u);
                      EXPECT_TRUE(scheduled.Boxes().empty());
                      EXPECT_TRUE(scheduled.WallpaperCalls().empty());
                      EXPECT_EQ(folder.ReadIni(), list.text);
                      EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
                      scheduledRan = true;
                    }});
  EXPECT_EQ(logon.WaitForExit(), 0u);
  EXPECT_TRUE(scheduledRan);
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(list.present));
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 3,
                                            .lastChange = TodayDayNumber(),
                                            .names = {list.present, list.gone},
                                            .shown = "11"}));
}

// Two scheduled starts at once (an unlock at noon): one change in all.
TEST(ScheduledRun, TwoStartedTogetherMakeOneChange) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> pictures = AddPictures(folder, {"a.bmp", "b.bmp", "c.bmp"});
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = pictures, .shown = "000"}));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string before = folder.ReadIni();
    if (round > 0) {
      // Due again: the last change a day back, the shown flags kept.
      std::string due = before;
      const std::string today = "LastChange=" + std::to_string(TodayDayNumber());
      due.replace(due.find(today), today.size(), "LastChange=0");
      folder.WriteIni(due);
    }
    ProgramRun first(folder, "-t");
    ProgramRun second(folder, "-t");
    EXPECT_EQ(first.WaitForExit(), 0u);
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_TRUE(first.Boxes().empty());
    EXPECT_TRUE(second.Boxes().empty());
    EXPECT_EQ(first.WallpaperCalls().size() + second.WallpaperCalls().size(), 1u);
    const std::string after = folder.ReadIni();
    EXPECT_NE(after.find("LastChange=" + std::to_string(TodayDayNumber()) + "\r\n"), std::string::npos) << after;
    size_t flags = 0;
    for (int i = 1; i <= 3; ++i) flags += after.find("Was" + std::to_string(i) + "=1") != std::string::npos;
    EXPECT_EQ(flags, static_cast<size_t>(round + 1)) << after;
  }
}

// The editor is open: its closing makes its own choice, so the scheduled
// run leaves the list and the wallpaper alone.
TEST(ScheduledRun, WhileTheEditorIsOpenEndsAtOnceAndChangesNothing) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("picture.bmp", TinyBitmap());
  const std::string before = SettingsText({.frequence = 1, .lastChange = 0, .names = {picture}, .shown = "0"});
  folder.WriteIni(before);
  WindowRun editor(folder);
  ASSERT_TRUE(editor.WaitUntilReady());
  ProgramRun scheduled(folder, "-t");
  EXPECT_EQ(scheduled.WaitForExit(10000), 0u);
  EXPECT_TRUE(scheduled.Boxes().empty());
  EXPECT_TRUE(scheduled.WallpaperCalls().empty());
  EXPECT_EQ(folder.ReadIni(), before);
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_EQ(editor.Close(), 0u);
}

}  // namespace
