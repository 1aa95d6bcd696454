// The wallpaper file the desktop setting names is always a whole picture:
// beside a huge stale copy of an earlier conversion, and where the file
// cannot be replaced.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/win_handles.h"
#include "support/bmp_reference.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/screen.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// A conversion of a big picture killed midway leaves its temporary file at
// its full length (sized first, its headers written last) with the
// wallpaper file missing: 300 MB here, sparse, so the disk spends nothing
// on it. The start reads what it needs of it, in bounded memory: one
// without its headers goes, a whole one takes the wallpaper file's place,
// and the run goes on to its own picture either way.
TEST(FaultSuite, AHugeStaleWallpaperCopyNeverStopsTheProgram) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("colour.jpg");
  const std::string temporary = folder / "Wallpaper.bmp.tmp";
  // 4096 x 25600 pixels of 24 bits: 54 + 12288 x 25600 bytes, 300 MB.
  const uint64_t data = uint64_t{12288} * 25600, length = 54 + data;
  const std::string headers =
      BmpHeaderBytes({.width = 4096, .height = 25600, .bits = 24, .dataSize = static_cast<uint32_t>(data)}, 0, data);
  ASSERT_EQ(uint64_t{Field32(headers, 2)}, length);
  ASSERT_EQ(uint64_t{Field32(headers, 34)} + 54, length);
  const struct {
    const char* name;
    std::string start;
  } cases[] = {{"without its headers", std::string(54, '\0')}, {"whole", headers}};
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    KeepOnly(folder, {"colour.jpg"});
    {
      FileHandle stale(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
      ASSERT_TRUE(stale);
      DWORD written = 0;
      ASSERT_TRUE(WriteFile(stale.Get(), c.start.data(), 54, &written, nullptr));
      LARGE_INTEGER end;
      end.QuadPart = static_cast<LONGLONG>(length);
      ASSERT_TRUE(SetFilePointerEx(stale.Get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(stale.Get()));
    }
    ASSERT_EQ(FileLength(temporary), length);
    folder.WriteIni(LongList(picture, 1));
    const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    EXPECT_EQ(ended.exitCode, 0u);
    for (const BoxSeen& box : ended.boxes) ADD_FAILURE() << box.text;
    const bool bounded = UsedBoundedMemory(ended, c.name);
    // The conversion's own picture, 64 x 48 pixels.
    const uint64_t now = FileLength(folder.WallpaperPath());
    EXPECT_EQ(now, 54u + 192u * 48u);
    const bool whole = now < length && WholeBitmap(ReadBytes(folder.WallpaperPath()));
    EXPECT_TRUE(whole);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
    EXPECT_FALSE(PathExists(temporary));
    lost += !(whole && bounded);
  }
  PrintFigures("a huge stale wallpaper copy", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// Where "Wallpaper.bmp" cannot be replaced but could be written where it
// stands (another program holds it open sharing its writing; a folder has
// the temporary file's name), the new picture is written whole as
// "Wallpaper2.bmp" beside it and the desktop setting names that; the old
// file stays whole. Once it can be replaced again, it is the file named,
// and "Wallpaper2.bmp" goes.
TEST(FaultSuite, AWallpaperThatCannotBeReplacedStaysWholeAndTheNewOneGoesBeside) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture("colour.jpg");
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  const std::string main = folder.WallpaperPath(), beside = folder / "Wallpaper2.bmp";
  KeepOnly(folder, {"colour.jpg"});
  folder.WriteIni(LongList(picture, 1));
  ASSERT_EQ(RunOnce(folder.Path(), "-w", AnswerNo).exitCode, 0u);
  const std::string converted = ReadBytes(main);
  ASSERT_TRUE(WholeBitmap(converted));
  ASSERT_NE(converted, old);

  struct Case {
    const char* name;
    std::function<FileHandle()> prepare;  // a holder to keep during the run
  };
  // A holder of every kind a viewer or a backup tool is: reading or
  // writing, sharing nothing, reading, or reading and writing. (One that
  // shares the file's removal lets the system replace it: that is no case
  // of a file that cannot be replaced.)
  auto held = [&](DWORD access, DWORD share) {
    return [&main, access, share] {
      FileHandle holder(CreateFileA(main.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
      EXPECT_TRUE(holder);
      return holder;
    };
  };
  const DWORD reads = GENERIC_READ, writes = GENERIC_READ | GENERIC_WRITE;
  const Case cases[] = {
      {"held open, its writing shared", held(reads, FILE_SHARE_READ | FILE_SHARE_WRITE)},
      {"held open by a reader sharing nothing", held(reads, 0)},
      {"held open by a reader sharing its reading", held(reads, FILE_SHARE_READ)},
      {"held open by a writer sharing nothing", held(writes, 0)},
      {"held open by a writer sharing its reading", held(writes, FILE_SHARE_READ)},
      {"held open by a writer sharing reading and writing", held(writes, FILE_SHARE_READ | FILE_SHARE_WRITE)},
      {"read-only",
       [&] {
         SetFileAttributesA(main.c_str(), FILE_ATTRIBUTE_READONLY);
         return FileHandle();
       }},
      {"Wallpaper.bmp.tmp a folder",
       [&] {
         CreateDirectoryA((main + ".tmp").c_str(), nullptr);
         return FileHandle();
       }},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++tried;
    KeepOnly(folder, {"colour.jpg"});
    WriteBytes(main, old);
    WriteUserString(kDesktopKey, "WallPaper", main);
    folder.WriteIni(LongList(picture, 1));
    {
      FileHandle holder = c.prepare();
      const Ended ended = RunOnce(folder.Path(), "-w", AnswerNo);
      hangs += ended.hangs;
      crashes += !EndedInItsOwnWay(ended);
      EXPECT_EQ(ended.exitCode, 0u);
      for (const BoxSeen& box : ended.boxes) ADD_FAILURE() << box.text;
    }
    const bool oldKept = ReadBytes(main) == old, newBeside = ReadBytes(beside) == converted;
    EXPECT_TRUE(oldKept) << "Wallpaper.bmp: " << FileLength(main) << " bytes";
    EXPECT_TRUE(newBeside) << "Wallpaper2.bmp: " << FileLength(beside) << " bytes";
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(beside));
    EXPECT_FALSE(PathExists(beside + ".tmp"));
    // Free to be replaced again.
    RemoveDirectoryA((main + ".tmp").c_str());
    SetFileAttributesA(main.c_str(), FILE_ATTRIBUTE_NORMAL);
    folder.WriteIni(LongList(picture, 1));
    const Ended next = RunOnce(folder.Path(), "-w", AnswerNo);
    hangs += next.hangs;
    EXPECT_EQ(next.exitCode, 0u);
    const bool back = ReadBytes(main) == converted;
    EXPECT_TRUE(back);
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(main));
    EXPECT_FALSE(PathExists(beside));
    EXPECT_FALSE(PathExists(main + ".tmp"));
    lost += !(oldKept && newBeside && back);
  }
  PrintFigures("a wallpaper that cannot be replaced", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// Where neither "Wallpaper.bmp" nor "Wallpaper2.bmp" can take the picture
// (both held by another program, whatever it shares), the run reports the
// failure and records no change: the settings file keeps its date and its
// flags, so the next run changes the wallpaper as soon as it can. A
// picture that cannot be shown, named in its box and kept (No), is marked
// all the same: the next run does not ask about it first again.
TEST(FaultSuite, AWallpaperThatCannotBeWrittenRecordsNoChange) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string first = folder.CopyFixture("colour.jpg"), second = folder.CopyFixture("colour.jpg", "other.jpg");
  const std::string letter = folder.AddFile("letter.bmp", "This is a letter, not a picture.\r\n");
  const std::string main = folder.WallpaperPath(), beside = folder / "Wallpaper2.bmp";
  const struct {
    const char* name;
    DWORD access, share;
  } holders[] = {
      {"by a reader sharing nothing", GENERIC_READ, 0},
      {"by a reader sharing its reading", GENERIC_READ, FILE_SHARE_READ},
      {"by a reader sharing reading and writing", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {"by a writer sharing its reading", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ},
      {"by a writer sharing reading and writing", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& h : holders) {
    for (const bool withLetter : {false, true}) {
      SCOPED_TRACE(std::string("both held ") + h.name + (withLetter ? ", a letter listed too" : ""));
      ++tried;
      KeepOnly(folder, {"colour.jpg", "other.jpg", "letter.bmp"});
      WriteBytes(main, "the old picture");
      WriteBytes(beside, "the other old picture");
      std::vector<std::string> names = {first, second};
      if (withLetter) names.push_back(letter);
      const std::string before =
          SettingsText({.frequence = 2, .lastChange = 5, .names = names, .shown = std::string(names.size(), '0')});
      folder.WriteIni(before);
      Ended ended{};
      {
        FileHandle heldMain(CreateFileA(main.c_str(), h.access, h.share, nullptr, OPEN_EXISTING, 0, nullptr));
        FileHandle heldBeside(CreateFileA(beside.c_str(), h.access, h.share, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(heldMain && heldBeside);
        ended = RunOnce(folder.Path(), "-now", AnswerNo);
      }
      hangs += ended.hangs;
      crashes += !EndedInItsOwnWay(ended);
      // The letter, a bitmap, is tried after the JPEG pictures' failure
      // too: it is named and kept, and the wallpaper file's failure is
      // reported once, as the run's end when it came last.
      EXPECT_TRUE(ended.exitCode == 1u || (withLetter && ended.exitCode == 0u)) << ended.exitCode;
      int reports = 0, questions = 0;
      for (const BoxSeen& box : ended.boxes) {
        if (KindOf(box) == WindowLessKind::kReport) {
          ++reports;
          EXPECT_EQ(box.text.rfind(std::string(kWritingWallpaperLine) + "\n", 0), 0u) << box.text;
        } else {
          ++questions;
          EXPECT_EQ(box.text, PictureFailureText(letter, kNotAPicture, true));
        }
      }
      EXPECT_EQ(reports, 1);
      EXPECT_EQ(questions, withLetter ? 1 : 0);
      const std::string after = folder.ReadIni();
      const std::string expected =
          withLetter ? SettingsText({.frequence = 2, .lastChange = 5, .names = names, .shown = "001"}) : before;
      EXPECT_EQ(after, expected);
      EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
      EXPECT_EQ(ReadBytes(main), "the old picture");
      EXPECT_EQ(ReadBytes(beside), "the other old picture");
      lost += after != expected;
    }
  }
  PrintFigures("a wallpaper that cannot be written", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
