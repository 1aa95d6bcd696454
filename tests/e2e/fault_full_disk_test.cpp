// The window-less run of the real Murivo.exe on a disk that fills up, where
// the machine lets the tests mount a small file system: the save, a
// streamed conversion and the copy of a damaged file each stop whole, in
// the disk-full report, and the next start with room again goes on.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/win_handles.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// The report's first line says what did not get written: the list, or
// the wallpaper file, as each case allows.
bool SaysWhatWasNotWritten(const std::string& text, std::initializer_list<const char*> lines) {
  for (const char* line : lines)
    if (text.rfind(std::string(line) + "\n", 0) == 0) return true;
  return false;
}

// A size-limited file system for the program's folder, mounted by the test
// set-up where the machine allows it (tests/fixtures/full_disk.sh).
std::optional<std::string> FullDiskFolder() {
  const std::string root = WindowsPathOf(MURIVO_FULL_DISK_DIR) + "\\";
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free) || total.QuadPart > (64u << 20))
    return std::nullopt;
  return root;
}

// Fills the disk, then frees `space` bytes of the filler again.
void LeaveFree(const std::string& filler, uint64_t space) {
  FileHandle file(CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  const std::string block(1 << 16, 'f');
  uint64_t size = 0;
  for (;;) {
    DWORD written = 0;
    if (!WriteFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr) || written == 0) break;
    size += written;
  }
  for (DWORD small = 4096; small; small /= 2) {
    DWORD written = 0;
    while (WriteFile(file.Get(), block.data(), small, &written, nullptr) && written) size += written;
  }
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size > space ? size - space : 0);
  SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN);
  SetEndOfFile(file.Get());
}

constexpr char kNoFullDisk[] =
    "no size-limited file system could be mounted here; the unit tests' injected write failures cover a full disk";

// The program's folder on the small file system, with a copy of the
// program in it.
std::string ProgramFolderOn(const std::string& disk) {
  const std::string folder = disk + "program\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  EXPECT_TRUE(CopyFileA(WindowsPathOf(MURIVO_EXE).c_str(), (folder + "Murivo.exe").c_str(), FALSE));
  return folder;
}

TEST(FaultSuite, AFullDiskLeavesWholeFiles) {
  const std::optional<std::string> disk = FullDiskFolder();
  if (!disk) GTEST_SKIP() << kNoFullDisk;
  WallpaperSentinel sentinel;
  const std::string folder = ProgramFolderOn(*disk);
  const std::string filler = *disk + "filler";
  // The picture lies elsewhere: only what the program writes takes space.
  // Its wallpaper file is larger than the settings file, so that the disk
  // fills up in each of them in turn as the free space grows.
  const std::string picture = FixturePath("large.jpg");

  // Written in place over itself, the file frees its own pages as it is
  // emptied, so a save tears it only where the new content needs a page
  // more than the old one had. The list (of two copies of the picture
  // whose paths differ in length) is chosen so that it does.
  const uint64_t page = 4096;
  const std::string other = FixturePath("large1.jpg");
  auto pages = [&](size_t bytes) { return (bytes + page - 1) / page; };
  auto list = [&](int count, int longer, int lastChange, bool shown) {
    std::vector<std::string> names(static_cast<size_t>(count), picture);
    for (int i = 0; i < longer; ++i) names[static_cast<size_t>(i)] = other;
    return SettingsText({.frequence = 0,
                         .lastChange = lastChange,
                         .names = names,
                         .shown = (shown ? "1" : "0") + std::string(static_cast<size_t>(count - 1), '0')});
  };
  // Each name of the longer path adds one byte to both files.
  int entries = 900, longer = -1;
  for (; entries <= MaxEntries && longer < 0; ++entries) {
    const size_t old = list(entries, 0, 0, false).size(), saved = list(entries, 0, TodayDayNumber(), true).size();
    for (int k = 0; k <= entries && longer < 0; ++k)
      if (pages(saved + k) != pages(old + k)) longer = k;
  }
  --entries;
  ASSERT_GE(longer, 0) << "no list crosses a page";
  const std::string ini = list(entries, longer, 0, false);
  const uint64_t savedPages = pages(list(entries, longer, TodayDayNumber(), true).size());
  const std::string wallpaper = ReadBytes(FixturePath("colour.ref.bmp"));

  // Free space from none to more than the save needs; held open, page by
  // page around the temporary file's size.
  std::vector<std::pair<bool, uint64_t>> levels;
  for (uint64_t space = 0; space <= ini.size() + 400 * 1024; space += 32 * 1024) levels.push_back({false, space});
  for (uint64_t p = savedPages - 2; p <= savedPages + 2; ++p) levels.push_back({true, p * page});
  levels.push_back({true, 2 * savedPages * page + 40 * 1024});

  int tried = 0, crashes = 0, hangs = 0, lost = 0, failed = 0, recovered = 0;
  for (const auto& [held, space] : levels) {
    {
      SCOPED_TRACE(std::to_string(space) + " bytes free" + (held ? ", MV.ini held open" : ""));
      ++tried;
      RemoveFile(filler);
      for (const char* name : {"MV.ini.tmp", "Wallpaper.bmp.tmp"}) RemoveFile(folder + name);
      WriteBytes(folder + "MV.ini", ini);
      WriteBytes(folder + "Wallpaper.bmp", wallpaper);
      LeaveFree(filler, space);
      FileHandle holder;
      if (held)
        holder = FileHandle(CreateFileA((folder + "MV.ini").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
      Ended ended = RunOnce(folder, "-now", AnswerNo);
      holder.Reset();
      hangs += ended.hangs;
      const bool own = EndedInItsOwnWay(ended);
      EXPECT_TRUE(own) << "exit code " << ended.exitCode;
      crashes += !own;
      failed += ended.exitCode == 1;
      for (const BoxSeen& box : ended.boxes)
        EXPECT_TRUE(box.text.find("I/O error 112.") != std::string::npos ||
                    box.text.find("Disk full.") != std::string::npos)
            << box.text;
      for (const BoxSeen& box : ended.boxes)
        EXPECT_TRUE(SaysWhatWasNotWritten(box.text, {kReadingListLine, kSavingListLine, kWritingWallpaperLine}))
            << box.text;

      const std::string nowIni = ReadBytes(folder + "MV.ini"), nowWallpaper = ReadBytes(folder + "Wallpaper.bmp");
      bool whole = WholeBitmap(nowWallpaper);
      EXPECT_TRUE(whole) << "Wallpaper.bmp: " << nowWallpaper.size() << " bytes";
      EXPECT_FALSE(PathExists(folder + "Wallpaper.bmp.tmp"));
      if (WholeSettings(nowIni)) {
        EXPECT_FALSE(PathExists(folder + "MV.ini.tmp"));
      } else {
        EXPECT_TRUE(held) << "MV.ini torn without a holder";
        EXPECT_TRUE(WholeSettings(ReadBytes(folder + "MV.ini.tmp"))) << "MV.ini torn with no whole copy beside it";
        ++recovered;
      }
      // With room again, the next start recovers and saves as usual.
      RemoveFile(filler);
      Ended next = RunOnce(folder, "-now", AnswerNo);
      hangs += next.hangs;
      EXPECT_EQ(next.exitCode, 0u);
      const std::optional<Settings> settings = WholeSettings(ReadBytes(folder + "MV.ini"));
      const bool iniWhole = settings && settings->names.size() == static_cast<size_t>(entries);
      EXPECT_TRUE(iniWhole);
      EXPECT_FALSE(PathExists(folder + "MV.ini.tmp"));
      whole = whole && iniWhole && WholeBitmap(ReadBytes(folder + "Wallpaper.bmp"));
      lost += !whole;
    }
  }
  for (const char* name : {"Murivo.exe", "MV.ini", "Wallpaper.bmp", "MV.ini.tmp", "Wallpaper.bmp.tmp"})
    RemoveFile(folder + name);
  RemoveFile(filler);
  RemoveDirectoryA(folder.c_str());
  std::printf("full disk: %d runs ended in the disk-full report, %d left MV.ini to be recovered\n", failed,
              recovered);
  PrintFigures("full disk", tried, crashes, hangs, lost);
  EXPECT_GT(failed, 0);
  EXPECT_EQ(lost, 0);
}

// The logon run writes a picture of several blocks while it decodes; a
// full disk stops the temporary file at one of them (tmpfs, like a sparse
// file, takes no room for the length set first) and the old wallpaper
// stays byte for byte. The settings file of one entry needs a page, which
// the failed conversion has given back by then.
TEST(FaultSuite, AFullDiskInAStreamedConversionKeepsTheOldWallpaper) {
  const std::optional<std::string> disk = FullDiskFolder();
  if (!disk) GTEST_SKIP() << kNoFullDisk;
  WallpaperSentinel sentinel;
  const std::string folder = ProgramFolderOn(*disk);
  const std::string filler = *disk + "filler", wallpaperPath = folder + "Wallpaper.bmp";
  const std::string ini =
      SettingsText({.frequence = 0, .lastChange = 0, .names = {FixturePath("restart.jpg")}, .shown = "0"});
  const std::string old = ReadBytes(FixturePath("colour.ref.bmp"));
  auto reset = [&] {
    RemoveFile(filler);
    for (const char* name : {"MV.ini.tmp", "Wallpaper.bmp.tmp"}) RemoveFile(folder + name);
    WriteBytes(folder + "MV.ini", ini);
    WriteBytes(wallpaperPath, old);
  };
  // With room: the file a conversion makes, 1.8 MB, over two blocks.
  reset();
  ASSERT_EQ(RunOnce(folder, "-w", AnswerNo).exitCode, 0u);
  const std::string converted = ReadBytes(wallpaperPath);
  ASSERT_TRUE(WholeBitmap(converted));
  const uint64_t size = converted.size(), block = 1u << 20;
  ASSERT_GT(size, block);
  // The file's end, written first, up to the last multiple of a block.
  const uint64_t first = size - (size - 1) / block * block;
  const uint64_t inside = first + block / 2;
  const std::vector<uint64_t> spaces = {0,     4096,         first / 2,   first - 4096, first + 4096, inside,
                                        size - 4096, size + 64 * 1024, size + 512 * 1024};

  int tried = 0, crashes = 0, hangs = 0, lost = 0, failed = 0;
  bool failedInside = false, fitted = false;
  for (const uint64_t space : spaces) {
    SCOPED_TRACE(std::to_string(space) + " bytes free");
    ++tried;
    reset();
    LeaveFree(filler, space);
    const Ended ended = RunOnce(folder, "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    EXPECT_TRUE(own) << "exit code " << ended.exitCode;
    crashes += !own;
    for (const BoxSeen& box : ended.boxes)
      EXPECT_TRUE(box.text.find("I/O error 112.") != std::string::npos ||
                  box.text.find("Disk full.") != std::string::npos)
          << box.text;
    for (const BoxSeen& box : ended.boxes)
      EXPECT_TRUE(SaysWhatWasNotWritten(box.text, {kWritingWallpaperLine, kSavingListLine})) << box.text;
    const bool fails = ended.exitCode == 1;
    failed += fails;
    if (space == inside) failedInside = fails;
    if (space == spaces.back()) fitted = !fails;
    const std::string now = ReadBytes(wallpaperPath);
    const bool whole = now == (fails ? old : converted);
    EXPECT_TRUE(whole) << now.size() << " bytes, " << (fails ? "the old wallpaper's " : "the conversion's ")
                       << (fails ? old : converted).size();
    EXPECT_FALSE(PathExists(wallpaperPath + ".tmp"));
    EXPECT_TRUE(WholeSettings(ReadBytes(folder + "MV.ini")));
    // A wallpaper that was not written is no change: the date and the
    // flag stay as they were, and the next run with room makes it.
    const bool wallpaperFailed = fails && SaysWhatWasNotWritten(ended.boxes.back().text, {kWritingWallpaperLine});
    if (wallpaperFailed) EXPECT_EQ(ReadBytes(folder + "MV.ini"), ini);
    lost += !whole || (wallpaperFailed && ReadBytes(folder + "MV.ini") != ini);
  }
  reset();
  for (const char* name : {"Murivo.exe", "MV.ini", "Wallpaper.bmp"}) RemoveFile(folder + name);
  RemoveDirectoryA(folder.c_str());
  std::printf("full disk in a streamed conversion: %d runs ended in the disk-full report\n", failed);
  PrintFigures("full disk in a streamed conversion", tried, crashes, hangs, lost);
  EXPECT_TRUE(failedInside) << "room for the first block only, and the run went through";
  EXPECT_TRUE(fitted) << "the conversion failed with room for it";
  EXPECT_EQ(lost, 0);
}

TEST(FaultSuite, ADamagedCopyThatDoesNotFitIsNeverLeftTorn) {
  const std::optional<std::string> disk = FullDiskFolder();
  if (!disk) GTEST_SKIP() << kNoFullDisk;
  WallpaperSentinel sentinel;
  const std::string folder = ProgramFolderOn(*disk);
  const std::string filler = *disk + "filler";
  const std::string picture = FixturePath("colour.ref.bmp");
  // Edited by hand ("Count= 400"), so a copy is kept before the save; the
  // copy needs more room than is left.
  std::string ini = SettingsText({.frequence = 0,
                                  .lastChange = 0,
                                  .names = std::vector<std::string>(400, picture),
                                  .shown = std::string(400, '0')});
  ini.replace(ini.find("Count=400"), 9, "Count= 400");
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (uint64_t space : {uint64_t{0}, uint64_t{4096}, uint64_t{16384}}) {
    SCOPED_TRACE(std::to_string(space) + " bytes free");
    ++tried;
    RemoveFile(filler);
    for (const std::string& name : FolderEntries(folder))
      if (name != "Murivo.exe") RemoveFile(folder + name);
    WriteBytes(folder + "MV.ini", ini);
    LeaveFree(filler, space);
    const Ended ended = RunOnce(folder, "-w", AnswerNo);
    hangs += ended.hangs;
    const bool own = EndedInItsOwnWay(ended);
    crashes += !own;
    EXPECT_EQ(ended.exitCode, 1u);
    for (const BoxSeen& box : ended.boxes)
      EXPECT_TRUE(box.text.find("I/O error 112.") != std::string::npos ||
                  box.text.find("Disk full.") != std::string::npos)
          << box.text;
    for (const BoxSeen& box : ended.boxes) EXPECT_TRUE(SaysWhatWasNotWritten(box.text, {kSavingListLine})) << box.text;
    bool kept = ReadBytes(folder + "MV.ini") == ini;
    EXPECT_TRUE(kept) << "MV.ini changed";
    for (const std::string& name : FolderEntries(folder))
      if (name.rfind("MV.ini.damaged", 0) == 0) {
        ADD_FAILURE() << name << " left with " << ReadBytes(folder + name).size() << " of " << ini.size() << " bytes";
        kept = false;
      }
    // With room again, the copy is made whole and the file saved.
    RemoveFile(filler);
    const Ended next = RunOnce(folder, "-w", AnswerNo);
    hangs += next.hangs;
    EXPECT_EQ(next.exitCode, 0u);
    EXPECT_TRUE(ReadBytes(folder + "MV.ini.damaged") == ini) << "no whole copy";
    kept = kept && ReadBytes(folder + "MV.ini.damaged") == ini && WholeSettings(ReadBytes(folder + "MV.ini"));
    lost += !kept;
  }
  for (const std::string& name : FolderEntries(folder)) RemoveFile(folder + name);
  RemoveFile(filler);
  RemoveDirectoryA(folder.c_str());
  PrintFigures("a damaged copy on a full disk", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
