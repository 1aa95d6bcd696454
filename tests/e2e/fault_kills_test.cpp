// Window-less runs of the real Murivo.exe killed at the worst moments: while
// the settings file is saved, while a conversion streams the wallpaper's
// rows, while a big picture is converted beside a held wallpaper. The
// files afterwards are whole, the old or the new, and the next start
// recovers or tidies what the kill left.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "core/platform/win_handles.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

TEST(FaultSuite, KillsDuringTheSaveLeaveWholeFiles) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("wide.jpg");
  const int entries = 1000;
  folder.WriteIni(LongList(picture, entries));
  // One run unkilled: how long a run takes here, and a wallpaper to keep.
  const DWORD start = GetTickCount();
  Ended first = RunOnce(folder.Path(), "-w", AnswerNo);
  const DWORD length = std::max<DWORD>(GetTickCount() - start, 50);
  ASSERT_EQ(first.exitCode, 0u);
  ASSERT_TRUE(FilesWhole(folder, entries, true));

  int tried = 0, crashes = 0, hangs = 0, lost = 0, recovered = 0, stale = 0, inside = 0;
  struct Moment {
    const char* name;
    std::function<bool()> when;
  };
  const size_t fullSize = folder.ReadIni().size();
  const Moment moments[] = {
      {"MV.ini.tmp appears", [&] { return PathExists(folder / "MV.ini.tmp"); }},
      // In place (held open), the file is emptied before it is written.
      {"MV.ini shrinks",
       [&] {
         WIN32_FILE_ATTRIBUTE_DATA data;
         return GetFileAttributesExA(folder.IniPath().c_str(), GetFileExInfoStandard, &data) &&
                data.nFileSizeLow < fullSize;
       }},
      {"Wallpaper.bmp.tmp appears", [&] { return PathExists(folder / "Wallpaper.bmp.tmp"); }},
  };
  for (bool held : {false, true}) {
    for (const Moment& moment : moments) {
      if (!held && std::string(moment.name) == "MV.ini shrinks") continue;
      for (int64_t delayUs : {0, 150, 400, 800, 1500, 3000}) {
        SCOPED_TRACE(std::string("killed ") + std::to_string(delayUs) + " us after " + moment.name +
                     (held ? ", MV.ini held open" : ""));
        ++tried;
        // Held open by another program that lets others read and write
        // it: the save then goes in place, with the temporary file as the
        // copy.
        FileHandle holder;
        if (held)
          holder = FileHandle(CreateFileA(folder.IniPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
        const KilledRun run = RunUntil(folder.Path(), "-w", moment.when, delayUs);
        holder.Reset();
        hangs += run.ended.hangs;
        inside += run.killed;
        crashes += !(run.killed || EndedInItsOwnWay(run.ended));
        stale += PathExists(folder / "MV.ini.tmp") || PathExists(folder / "Wallpaper.bmp.tmp");
        const bool tornIni = !WholeSettings(folder.ReadIni());
        if (tornIni) {
          EXPECT_TRUE(WholeSettings(ReadBytes(folder / "MV.ini.tmp"))) << "torn with no whole copy";
        }
        // Under Wine a replace removes the old file before it renames the
        // new one (and leaves the old one under a name of its own, rf*.tmp):
        // a kill between the two leaves the file missing beside its whole
        // copy, which the next start takes. Windows renames in one step.
        const bool wallpaperMissing = !PathExists(folder.WallpaperPath());
        if (wallpaperMissing) {
          EXPECT_TRUE(WholeBitmap(ReadBytes(folder / "Wallpaper.bmp.tmp"))) << "no wallpaper and no whole copy";
        } else {
          EXPECT_TRUE(WholeBitmap(ReadBytes(folder.WallpaperPath())));
        }
        recovered += wallpaperMissing;
        // The next start recovers or tidies, and saves as usual.
        Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
        hangs += next.hangs;
        EXPECT_EQ(next.exitCode, 0u);
        crashes += !EndedInItsOwnWay(next);
        recovered += tornIni;
        const bool whole = FilesWhole(folder, entries, true);
        EXPECT_FALSE(PathExists(folder / "MV.ini.tmp"));
        EXPECT_FALSE(PathExists(folder / "Wallpaper.bmp.tmp"));
        lost += !whole;
      }
    }
  }
  std::printf("kills: a run took %lu ms; %d kills came inside the save, %d left a temporary file, %d left a file "
              "to be recovered at the next start\n",
              static_cast<unsigned long>(length), inside, stale, recovered);
  EXPECT_GT(stale, 0) << "no kill came inside the save";
  PrintFigures("kills during the save", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The conversion writes the wallpaper's rows while it decodes them: kills
// from the moment its temporary file appears until long after leave the
// old wallpaper or the new one, each whole.
TEST(FaultSuite, KillsDuringAStreamedConversionLeaveAWholeWallpaper) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  // 1.8 MB of rows, over two of the blocks the conversion writes.
  const std::string picture = folder.CopyFixture("restart.jpg");
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  ASSERT_TRUE(WholeBitmap(old));
  folder.WriteIni(LongList(picture, 1));
  const DWORD start = GetTickCount();
  ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
  const DWORD length = GetTickCount() - start;
  const std::string converted = ReadBytes(folder.WallpaperPath());
  ASSERT_TRUE(WholeBitmap(converted));
  ASSERT_NE(converted, old);

  int tried = 0, crashes = 0, hangs = 0, lost = 0, inside = 0, kept = 0;
  const std::string temporary = folder / "Wallpaper.bmp.tmp";
  for (int round = 0; round < 2; ++round) {
    for (int64_t delayUs : {0, 300, 1000, 2000, 4000, 7000, 10000, 15000, 25000, 40000}) {
      SCOPED_TRACE("killed " + std::to_string(delayUs) + " us after the conversion began to write");
      ++tried;
      WriteBytes(folder.WallpaperPath(), old);
      folder.WriteIni(LongList(picture, 1));
      // The temporary file appears, or (were it written in place) the
      // wallpaper file changes.
      const KilledRun run = RunUntil(
          folder.Path(), "-w",
          [&] {
            WIN32_FILE_ATTRIBUTE_DATA data;
            return PathExists(temporary) ||
                   (GetFileAttributesExA(folder.WallpaperPath().c_str(), GetFileExInfoStandard, &data) &&
                    data.nFileSizeLow != old.size());
          },
          delayUs);
      hangs += run.ended.hangs;
      crashes += !(run.killed || EndedInItsOwnWay(run.ended));
      // Killed while the rows were still going into the temporary file.
      inside += run.killed && PathExists(temporary);
      bool whole;
      if (!PathExists(folder.WallpaperPath())) {
        // Under Wine's replace, between its two renames (see the kills
        // during the save): the whole copy waits for the next start.
        whole = ReadBytes(temporary) == converted;
      } else {
        const std::string now = ReadBytes(folder.WallpaperPath());
        whole = now == old || now == converted;
        kept += now == old;
      }
      EXPECT_TRUE(whole);
      // The next start tidies up and converts as usual.
      const Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
      hangs += next.hangs;
      EXPECT_EQ(next.exitCode, 0u);
      crashes += !EndedInItsOwnWay(next);
      EXPECT_EQ(ReadBytes(folder.WallpaperPath()), converted);
      EXPECT_FALSE(PathExists(temporary));
      lost += !whole;
    }
  }
  std::printf("kills in a streamed conversion: a run took %lu ms; %d kills came while its rows were written, %d "
              "kept the old wallpaper\n",
              static_cast<unsigned long>(length), inside, kept);
  EXPECT_GT(inside, 0) << "no kill came inside the conversion";
  PrintFigures("kills during a streamed conversion", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The same with a camera's picture of 24 megapixels (72 MB of rows, a run
// of seconds) while another program holds "Wallpaper.bmp" open sharing its
// writing: kills at points spread over the whole run leave the file the
// desktop setting names whole every time, the old picture or the new one,
// and the next start, the holder gone, names "Wallpaper.bmp" with the new
// picture.
TEST(FaultSuite, KillsOfABigConversionBesideAHeldWallpaperLeaveTheNamedFileWhole) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = FixturePath("huge.jpg");
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  const std::string main = folder.WallpaperPath(), beside = folder / "Wallpaper2.bmp";
  auto reset = [&] {
    KeepOnly(folder, {});
    WriteBytes(main, old);
    WriteUserString(kDesktopKey, "WallPaper", main);
    folder.WriteIni(LongList(picture, 1));
  };
  auto hold = [&] {
    return FileHandle(CreateFileA(main.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  };
  reset();
  ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
  const std::string converted = ReadBytes(main);
  ASSERT_TRUE(WholeBitmap(converted));
  ASSERT_EQ(converted.size(), 54u + 18000u * 4000u);

  // Held and not killed: how long such a run takes here.
  reset();
  DWORD length = 0;
  {
    FileHandle holder = hold();
    ASSERT_TRUE(holder);
    const DWORD start = GetTickCount();
    ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
    length = GetTickCount() - start;
  }
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(beside));
  EXPECT_TRUE(ReadBytes(main) == old) << "Wallpaper.bmp: " << FileLength(main) << " bytes";
  EXPECT_TRUE(ReadBytes(beside) == converted) << "Wallpaper2.bmp: " << FileLength(beside) << " bytes";

  int tried = 0, crashes = 0, hangs = 0, lost = 0, newNamed = 0;
  for (int percent : {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}) {
    const DWORD killAt = std::max<DWORD>(1, length * static_cast<DWORD>(percent) / 100);
    SCOPED_TRACE("killed " + std::to_string(killAt) + " ms after its start");
    ++tried;
    reset();
    {
      FileHandle holder = hold();
      ASSERT_TRUE(holder);
      const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo, killAt);
      hangs += ended.hangs;
      crashes += !(ended.exitCode == kKilledExitCode || EndedInItsOwnWay(ended));
    }
    const std::optional<RegistryValue> setting = ReadWallpaperSetting();
    const bool namesMain = setting == StringValue(main), namesBeside = setting == StringValue(beside);
    EXPECT_TRUE(namesMain || namesBeside);
    const std::string named = namesMain ? main : beside;
    const std::string now = ReadBytes(named);
    const bool whole = WholeBitmap(now) && (now == old || now == converted);
    EXPECT_TRUE(whole) << named << ": " << now.size() << " bytes";
    newNamed += whole && now == converted;
    // The next start tidies up and converts as usual.
    const Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += next.hangs;
    crashes += !EndedInItsOwnWay(next);
    EXPECT_EQ(next.exitCode, 0u);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(main));
    const bool back = ReadBytes(main) == converted;
    EXPECT_TRUE(back) << "Wallpaper.bmp: " << FileLength(main) << " bytes";
    EXPECT_FALSE(PathExists(beside));
    EXPECT_FALSE(PathExists(main + ".tmp"));
    EXPECT_FALSE(PathExists(beside + ".tmp"));
    lost += !(whole && back);
  }
  std::printf("kills beside a held wallpaper: a held run took %lu ms; %d kills left the new picture named\n",
              static_cast<unsigned long>(length), newNamed);
  PrintFigures("kills of a big conversion beside a held wallpaper", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
