// Window-less runs of the real Murivo.exe in one folder at the same time
// (autostart entries, a double click): they take turns with the folder's
// files, leave one whole settings file, and change the wallpaper once.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/murivo_driver.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

TEST(FaultSuite, RunsAtTheSameTimeLeaveOneWholeFile) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("wide.jpg");
  const int entries = 200;
  folder.WriteIni(LongList(picture, entries));
  int tried = 0, crashes = 0, hangs = 0, lost = 0, reports = 0;
  for (int round = 0; round < 10; ++round) {
    const int count = 4 + round % 5;
    SCOPED_TRACE(std::to_string(count) + " runs at once");
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (int i = 0; i < count; ++i) runs.push_back(StartWindowLess(folder.Path(), "-w", AnswerNo));
    hangs += ServeUntilEnd(runs);
    for (const auto& run : runs) {
      ++tried;
      const Ended ended = EndOf(*run);
      const bool own = EndedInItsOwnWay(ended);
      EXPECT_TRUE(own) << "exit code " << ended.exitCode;
      crashes += !own;
      // The runs take turns with the folder's files: none meets another's
      // handle on a file, nor (under Wine, whose replace is two renames)
      // the settings file missing between the renames.
      for (const BoxSeen& box : ended.boxes) {
        ++reports;
        ADD_FAILURE() << "a run ended in a box: " << box.text;
      }
    }
    const bool whole = FilesWhole(folder, entries, true);
    EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
    EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
    lost += !whole;
  }
  std::printf("runs at once: %d ended in a box\n", reports);
  PrintFigures("runs at the same time", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The values other than its first that the desktop's wallpaper setting
// takes while the watch lives, read each time the registry announces a change of the key: two runs that
// each set a picture are seen unless both write between two readings.
class WallpaperWatch {
 public:
  WallpaperWatch() {
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_NOTIFY | KEY_QUERY_VALUE, &key_), ERROR_SUCCESS);
    changed_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Arm();
    first_ = ReadWallpaperSetting();
    watcher_ = std::thread([this] {
      const HANDLE events[] = {changed_, stop_};
      while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        Arm();
        Record();
      }
    });
  }
  ~WallpaperWatch() {
    Stop();
    CloseHandle(changed_);
    CloseHandle(stop_);
    RegCloseKey(key_);
  }
  // The values seen, the last one among them; the watch ends.
  std::set<std::string> Seen() {
    Stop();
    Record();
    return seen_;
  }

 private:
  void Arm() { RegNotifyChangeKeyValue(key_, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed_, TRUE); }
  void Record() {
    const std::optional<RegistryValue> value = ReadWallpaperSetting();
    if (value && value != first_) seen_.insert(value->bytes);
  }
  void Stop() {
    SetEvent(stop_);
    if (watcher_.joinable()) watcher_.join();
  }
  HKEY key_ = nullptr;
  HANDLE changed_ = nullptr, stop_ = nullptr;
  std::optional<RegistryValue> first_;
  std::set<std::string> seen_;
  std::thread watcher_;
};

// Two or three window-less runs started together (two autostart entries, a
// double click): none ends in a box, one changes the wallpaper, and the
// others, which start from its save, find no change due.
TEST(FaultSuite, RunsStartedTogetherChangeTheWallpaperOnce) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  std::vector<std::string> names;
  for (int i = 1; i <= 40; ++i) names.push_back("p" + std::to_string(i) + ".bmp");
  names = AddPictures(folder, names);
  // JPEG pictures too, so that runs also meet in the wallpaper file.
  for (int i = 1; i <= 10; ++i) names.push_back(folder.CopyFixture("wide.jpg", "w" + std::to_string(i) + ".jpg"));
  int tried = 0, crashes = 0, hangs = 0, lost = 0, boxes = 0, twice = 0;
  for (int round = 0; round < 24; ++round) {
    const int count = 2 + round % 2;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(count) + " runs at once");
    folder.WriteIni(SettingsText(
        {.frequence = 1, .lastChange = 0, .names = names, .shown = std::string(names.size(), '0')}));
    WriteUserString(kDesktopKey, "WallPaper", "(no change yet)");
    WallpaperWatch watch;
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (int i = 0; i < count; ++i) runs.push_back(StartWindowLess(folder.Path(), "-w", AnswerNo));
    hangs += ServeUntilEnd(runs);
    const std::set<std::string> wallpapers = watch.Seen();
    EXPECT_EQ(wallpapers.size(), 1u) << "the wallpaper was set to " << wallpapers.size() << " pictures";
    twice += wallpapers.size() > 1;
    for (const auto& run : runs) {
      ++tried;
      const Ended ended = EndOf(*run);
      crashes += !EndedInItsOwnWay(ended);
      EXPECT_EQ(ended.exitCode, 0u);
      for (const BoxSeen& box : ended.boxes) {
        ++boxes;
        ADD_FAILURE() << "a run ended in a box: " << box.text;
      }
    }
    const std::optional<Settings> saved = WholeSettings(folder.ReadIni());
    const bool whole = saved && saved->names == names;
    EXPECT_TRUE(whole) << folder.ReadIni();
    lost += !whole;
    if (!whole) continue;
    // One change: one picture shown, and it is the wallpaper.
    const size_t shown = std::count(saved->shown.begin(), saved->shown.end(), '1');
    EXPECT_EQ(shown, 1u) << saved->shown;
    if (shown == 1) {
      const std::string& picture = names[saved->shown.find('1')];
      EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture.ends_with(".jpg") ? folder.WallpaperPath() : picture));
    }
    EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
    EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
  }
  std::printf("runs started together: %d boxes, %d rounds with more than one change\n", boxes, twice);
  PrintFigures("runs started together", tried, crashes, hangs, lost);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(twice, 0);
  EXPECT_EQ(lost, 0);
}

}  // namespace
