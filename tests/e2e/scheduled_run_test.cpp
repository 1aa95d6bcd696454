// The run the scheduled task starts (-t) at an unlock and at noon, while
// the user works: it changes a due wallpaper at once, and otherwise, or
// beside another run of the program or the open editor, ends at once
// without a window or a box, writing nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/rotation/interval.h"
#include "res/resource.h"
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

// The system's time now, as the settings file keeps the last change's.
int64_t MinuteNow() {
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  return MinuteNumber(utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute);
}

// A list of one unshown picture, changed long ago by its day, with an
// interval of 30 minutes or 2 hours and the last change's minute as given.
std::string MinutesList(const std::string& picture, const std::string& tail, int lastChange = 0) {
  return SettingsText({.frequence = tail.find("hours") != std::string::npos ? 2 : 30,
                       .lastChange = lastChange,
                       .names = {picture},
                       .shown = "0"}) +
         tail;
}

// With hours or minutes the minutes decide, not the day: a change is due
// once the interval has passed since the last change's minute (or that
// minute is not known), and it records its day and its minute; before
// that, the run ends at once and writes nothing, whatever the day says.
TEST(ScheduledRun, WithAnIntervalOfHoursOrMinutesTheMinutesDecide) {
  WallpaperSentinel sentinel;
  const struct {
    const char* name;
    std::string unit;
    std::optional<int> minutesAgo;
    bool due;
  } cases[] = {
      {"30 minutes, 45 passed", "minutes", 45, true},
      {"30 minutes, 5 passed", "minutes", 5, false},
      {"2 hours, 100 minutes passed", "hours", 100, false},
      {"2 hours, 3 hours passed", "hours", 180, true},
      {"the minute not known", "hours", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    const std::string picture = folder.AddFile("picture.bmp", TinyBitmap());
    std::string tail = "IntervalUnit=" + c.unit + "\r\n";
    if (c.minutesAgo) tail += "LastChangeTime=" + MinuteText(MinuteNow() - *c.minutesAgo) + "\r\n";
    const std::string before = MinutesList(picture, tail);
    folder.WriteIni(before);
    const int64_t from = MinuteNow();
    ProgramRun run(folder, "-t");
    EXPECT_EQ(run.WaitForExit(), 0u);
    const int64_t to = MinuteNow();
    EXPECT_TRUE(run.Boxes().empty());
    if (!c.due) {
      EXPECT_TRUE(run.WallpaperCalls().empty());
      EXPECT_EQ(folder.ReadIni(), before);
      continue;
    }
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture));
    EXPECT_EQ(run.WallpaperCalls().size(), 1u);
    const std::string after = folder.ReadIni();
    const std::string head =
        SettingsText({.frequence = c.unit == "hours" ? 2 : 30, .lastChange = TodayDayNumber(), .names = {picture},
                      .shown = "1"}) +
        "IntervalUnit=" + c.unit + "\r\nLastChangeTime=";
    ASSERT_EQ(after.compare(0, head.size(), head), 0) << after;
    const std::optional<int64_t> written = ParseMinuteText(after.substr(head.size(), 17));
    ASSERT_TRUE(written) << after;
    EXPECT_GE(*written, from);
    EXPECT_LE(*written, to);
    EXPECT_EQ(after.substr(head.size() + 17), "\r\n");
  }
}

// A due change of minutes that finds the editor open is left to the next
// run, which makes it once the editor is closed.
TEST(ScheduledRun, ADueChangeOfMinutesWhileTheEditorIsOpenIsLeftToTheNextRun) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("picture.bmp", TinyBitmap());
  const std::string before =
      MinutesList(picture, "IntervalUnit=minutes\r\nLastChangeTime=" + MinuteText(MinuteNow() - 60) + "\r\n",
                  TodayDayNumber());
  folder.WriteIni(before);
  {
    WindowRun editor(folder);
    ASSERT_TRUE(editor.WaitUntilReady());
    ProgramRun scheduled(folder, "-t");
    EXPECT_EQ(scheduled.WaitForExit(10000), 0u);
    EXPECT_TRUE(scheduled.WallpaperCalls().empty());
    EXPECT_EQ(folder.ReadIni(), before);
    EXPECT_EQ(editor.Close(), 0u);
  }
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  ProgramRun next(folder, "-t");
  EXPECT_EQ(next.WaitForExit(), 0u);
  EXPECT_TRUE(next.Boxes().empty());
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture));
}

// The next picture made while the editor holds unsaved edits: the editor
// takes the change's minute with its flags and day, so that the list it
// saves counts the interval from that change, not from the one before.
TEST(ScheduledRun, TheEditorsUnsavedListTakesTheMinuteOfANextPictureMadeBesideIt) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = {folder.AddFile("a.bmp", TinyBitmap()), folder.AddFile("b.bmp", TinyBitmap()),
                                          folder.AddFile("c.bmp", TinyBitmap())};
  const std::string tail = "IntervalUnit=minutes\r\nLastChangeTime=" + MinuteText(MinuteNow() - 600) + "\r\n";
  folder.WriteIni(SettingsText({.frequence = 30, .lastChange = TodayDayNumber(), .names = names, .shown = "000"}) +
                  tail);
  WindowRun editor(folder, {.boxes = {SureToDeleteBox(IDYES), SaveQuestionBox(IDYES)}});
  ASSERT_TRUE(editor.WaitUntilReady());
  ASSERT_TRUE(editor.SelectRow(2) && editor.Press(IDC_DELETE));
  const int64_t from = MinuteNow();
  ProgramRun command(folder, "-next");
  EXPECT_EQ(command.WaitForExit(), 0u);
  EXPECT_TRUE(editor.WaitUntil([&] { return folder.ReadIni().find(tail) == std::string::npos; }, 10000));
  ASSERT_TRUE(editor.Settle());
  EXPECT_EQ(editor.Close(), 0u);
  const std::string saved = folder.ReadIni();
  const std::string key = "\r\nLastChangeTime=";
  const size_t at = saved.find(key);
  ASSERT_NE(at, std::string::npos) << saved;
  const std::optional<int64_t> written = ParseMinuteText(saved.substr(at + key.size(), 17));
  ASSERT_TRUE(written) << saved;
  EXPECT_GE(*written, from) << saved;
  EXPECT_LE(*written, MinuteNow());
}

}  // namespace
