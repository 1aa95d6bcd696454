// The real Murivo.exe in odd program folders: Cyrillic names made on disk,
// a long path, and files or folders in the place of its own files.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/platform/long_path.h"
#include "core/platform/win_handles.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// A program folder of the case's own, somewhere given, removed afterwards.
class OwnFolder {
 public:
  explicit OwnFolder(std::string path) : path_(std::move(path)) {
    CreateDirectoryA(path_.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(WindowsPathOf(MURIVO_EXE).c_str(), (path_ + "Murivo.exe").c_str(), FALSE)) << path_;
  }
  ~OwnFolder() {
    for (const std::string& name : FolderEntries(path_)) {
      RemoveFile(path_ + name);
      RemoveDirectoryA((path_ + name).c_str());
    }
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(FaultSuite, OddFolders) {
  WallpaperSentinel sentinel;
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  auto ended = [&](const Ended& e) {
    ++tried;
    hangs += e.hangs;
    crashes += !EndedInItsOwnWay(e);
  };

  {
    SCOPED_TRACE("Cyrillic letters and blanks, made on disk");
    // Both folders were made by the test set-up outside Wine, as a user's
    // folders are; Wine must map their names both ways.
    OwnFolder program(FixturePath("Программа Муриво") + "\\");
    const std::string picture = FixturePath("Фото с моря\\Закат.jpg");
    WriteBytes(program.Path() + "MV.ini",
               SettingsText({.frequence = 0, .lastChange = 0, .names = {picture}, .shown = "0"}));
    Ended e = RunOnce(program.Path(), "-w", AnswerNo);
    ended(e);
    EXPECT_EQ(e.exitCode, 0u);
    EXPECT_TRUE(e.boxes.empty()) << (e.boxes.empty() ? "" : e.boxes[0].text);
    EXPECT_EQ(ReadBytes(program.Path() + "MV.ini"),
              SettingsText({.frequence = 0, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}));
    EXPECT_TRUE(WholeBitmap(ReadBytes(program.Path() + "Wallpaper.bmp")));
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(program.Path() + "Wallpaper.bmp"));
  }
  {
    SCOPED_TRACE("a path of 200 characters");
    TempFolder base;
    std::string path = base.Path();
    while (path.size() < 180) {
      path += std::string(std::min<size_t>(40, 190 - path.size()), 'd') + "\\";
      CreateDirectoryA(path.c_str(), nullptr);
    }
    path += std::string(200 - path.size() - 1, 'p') + "\\";
    ASSERT_EQ(path.size(), 200u);
    OwnFolder program(path);
    const std::string picture = program.Path() + "picture.jpg";
    ASSERT_TRUE(CopyFileA(FixturePath("colour.jpg").c_str(), picture.c_str(), FALSE));
    WriteBytes(program.Path() + "MV.ini",
               SettingsText({.frequence = 0, .lastChange = 0, .names = {picture}, .shown = "0"}));
    Ended e = RunOnce(program.Path(), "-w", AnswerNo);
    ended(e);
    EXPECT_EQ(e.exitCode, 0u);
    EXPECT_TRUE(WholeSettings(ReadBytes(program.Path() + "MV.ini")));
    EXPECT_TRUE(WholeBitmap(ReadBytes(program.Path() + "Wallpaper.bmp")));
  }

  {
    SCOPED_TRACE("a folder whose name ends in a blank");
    // Wine's replace refuses every file in such a folder (error 267); the
    // rename over the file takes its place whole instead, run after run,
    // for the wallpaper file and the settings file alike.
    TempFolder base;
    const std::string path = base.Path() + "Murivo \\";
    ASSERT_TRUE(CreateDirectoryW(path::LongForm(path).c_str(), nullptr));
    {
      OwnFolder program(path);
      const std::string picture = program.Path() + "picture.jpg";
      ASSERT_TRUE(CopyFileA(FixturePath("colour.jpg").c_str(), picture.c_str(), FALSE));
      for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        WriteBytes(program.Path() + "MV.ini",
                   SettingsText({.frequence = 0, .lastChange = run, .names = {picture}, .shown = "0"}));
        Ended e = RunOnce(program.Path(), "-w", AnswerNo);
        ended(e);
        EXPECT_EQ(e.exitCode, 0u);
        for (const BoxSeen& box : e.boxes) ADD_FAILURE() << box.text;
        EXPECT_EQ(ReadBytes(program.Path() + "MV.ini"),
                  SettingsText({.frequence = 0, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}));
        const bool whole = WholeBitmap(ReadBytes(program.Path() + "Wallpaper.bmp"));
        EXPECT_TRUE(whole);
        EXPECT_EQ(ReadWallpaperSetting(), StringValue(program.Path() + "Wallpaper.bmp"));
        EXPECT_FALSE(PathExists(program.Path() + "Wallpaper2.bmp"));
        lost += !whole;
      }
    }
    RemoveDirectoryW(path::LongForm(path).c_str());
  }

  // In a folder of the usual kind: what stands in the program's way.
  struct Case {
    const char* name;
    std::function<void(const ProgramFolder&)> prepare;
    const char* report;  // the report's message; null for an ordinary end
    std::function<void(const ProgramFolder&)> check;
  };
  // One picture that is there, a change due.
  auto listed = [](const ProgramFolder& f, char shown = '0', int lastChange = 0) {
    return SettingsText({.frequence = 0, .lastChange = lastChange, .names = {f / "p.bmp"}, .shown = {shown}});
  };
  auto saved = [&](const ProgramFolder& f) { return listed(f, '1', TodayDayNumber()); };
  const Case cases[] = {
      // Windows refuses to write a read-only file; Wine would let the
      // program replace it, so the program looks at the attribute itself.
      {"read-only MV.ini",
       [&](const ProgramFolder& f) {
         f.WriteIni(listed(f));
         SetFileAttributesA(f.IniPath().c_str(), FILE_ATTRIBUTE_READONLY);
       },
       "File access denied.",
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), listed(f));
         EXPECT_TRUE(GetFileAttributesA(f.IniPath().c_str()) & FILE_ATTRIBUTE_READONLY);
       }},
      {"MV.ini a folder",
       [](const ProgramFolder& f) {
         CreateDirectoryA(f.IniPath().c_str(), nullptr);
         WriteBytes(f.IniPath() + "\\inside", "kept");
       },
       "File access denied.",
       [](const ProgramFolder& f) { EXPECT_EQ(ReadBytes(f.IniPath() + "\\inside"), "kept"); }},
      // No temporary file can be made: the save goes in place.
      {"MV.ini.tmp a folder",
       [&](const ProgramFolder& f) {
         f.WriteIni(listed(f));
         CreateDirectoryA((f / "MV.ini.tmp").c_str(), nullptr);
       },
       nullptr,
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), saved(f));
         EXPECT_TRUE(GetFileAttributesA((f / "MV.ini.tmp").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
       }},
      // The picture goes beside the file that cannot be replaced.
      {"Wallpaper.bmp a folder",
       [&](const ProgramFolder& f) {
         f.WriteIni(
             SettingsText({.frequence = 0, .lastChange = 0, .names = {f.CopyFixture("colour.jpg")}, .shown = "0"}));
         CreateDirectoryA(f.WallpaperPath().c_str(), nullptr);
       },
       nullptr,
       [](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(),
                   SettingsText({.frequence = 0, .lastChange = TodayDayNumber(), .names = {f / "colour.jpg"}, .shown = "1"}));
         EXPECT_TRUE(WholeBitmap(ReadBytes(f / "Wallpaper2.bmp")));
         EXPECT_EQ(ReadWallpaperSetting(), StringValue(f / "Wallpaper2.bmp"));
       }},
      {"a stale MV.ini.tmp and Wallpaper.bmp.tmp",
       [&](const ProgramFolder& f) {
         f.WriteIni(listed(f));
         WriteBytes(f / "MV.ini.tmp", SettingsText({.frequence = 5}));
         WriteBytes(f / "Wallpaper.bmp.tmp", "BM, cut short");
       },
       nullptr,
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), saved(f));
         EXPECT_FALSE(PathExists(f / "MV.ini.tmp"));
         EXPECT_EQ(ReadBytes(f / "MV.ini.damaged"), SettingsText({.frequence = 5})) << "the stale copy was not kept";
       }},
      {"MV.ini torn beside a whole MV.ini.tmp",
       [&](const ProgramFolder& f) {
         const std::string whole = listed(f);
         f.WriteIni(whole.substr(0, whole.size() - 5));
         WriteBytes(f / "MV.ini.tmp", whole);
       },
       nullptr,
       [&](const ProgramFolder& f) {
         EXPECT_EQ(f.ReadIni(), saved(f));
         EXPECT_FALSE(PathExists(f / "MV.ini.tmp"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    folder.AddFile("p.bmp", TinyBitmap());
    c.prepare(folder);
    Ended e = RunOnce(folder.Path(), "-w", AnswerNo);
    ended(e);
    if (c.report) {
      EXPECT_EQ(e.exitCode, 1u);
      ASSERT_FALSE(e.boxes.empty());
      EXPECT_NE(e.boxes.back().text.find(std::string("\n") + c.report), std::string::npos) << e.boxes.back().text;
    } else {
      EXPECT_EQ(e.exitCode, 0u);
    }
    c.check(folder);
    const bool tidy = !PathExists(folder / "Wallpaper.bmp.tmp");
    EXPECT_TRUE(tidy);
    lost += !tidy;
  }
  PrintFigures("odd folders", tried, crashes, hangs, lost);
}

// A file's bytes at any length of its path (the wide calls, with the
// long-path prefix); nothing when it cannot be read.
std::optional<std::string> ReadFileAtAnyLength(const std::string& path) {
  FileHandle file(CreateFileW(path::LongForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

// The names a folder of any length holds.
std::vector<std::string> FolderEntriesAtAnyLength(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((path::LongForm(folder) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(std::string(name.begin(), name.end()));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// The files of folder, then it and the folders above it up to base.
void RemoveTreeAtAnyLength(const std::string& folder, const std::string& base) {
  for (const std::string& name : FolderEntriesAtAnyLength(folder)) DeleteFileW(path::LongForm(folder + name).c_str());
  for (std::string path = folder; path.size() > base.size(); path = path.substr(0, path.rfind('\\', path.size() - 2) + 1))
    RemoveDirectoryW(path::LongForm(path).c_str());
}

// A folder of `length` characters with its final backslash, made of
// folders of 40 under base.
std::string FolderOfLength(const std::string& base, size_t length) {
  std::string path = base;
  while (path.size() + 41 + 2 <= length) {
    path += std::string(40, 'd') + "\\";
    CreateDirectoryW(path::LongForm(path).c_str(), nullptr);
  }
  path += std::string(length - path.size() - 1, 'p') + "\\";
  EXPECT_TRUE(CreateDirectoryW(path::LongForm(path).c_str(), nullptr)) << "error " << GetLastError();
  return path;
}

// A program folder so long that the names beside "Wallpaper.bmp" pass
// the 259 characters the system's ANSI calls take. Where the wallpaper
// file fits, it is written through a temporary name that fits too; where
// it does not, the run fails before it records anything, and the list is
// as it was. From 250 characters on the program's own path passes 259:
// neither Windows nor Wine starts it by that path.
TEST(FaultSuite, ALongProgramFolderWritesTheWallpaperOrRecordsNothing) {
  WallpaperSentinel sentinel;
  const std::string picture = FixturePath("colour.jpg");
  const std::string list = SettingsText({.frequence = 0, .lastChange = 0, .names = {picture}, .shown = "0"});
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (size_t length = 244; length <= 259; ++length) {
    SCOPED_TRACE(std::to_string(length) + " characters");
    ++tried;
    TempFolder base;
    const std::string folder = FolderOfLength(base.Path(), length);
    ASSERT_EQ(folder.size(), length);
    ASSERT_TRUE(CopyFileW(path::LongForm(WindowsPathOf(MURIVO_EXE)).c_str(), path::LongForm(folder + "Murivo.exe").c_str(),
                          FALSE));
    WriteBytesWide(Wide(folder + "MV.ini"), list);
    if ((folder + "Murivo.exe").size() > 259) {
      // The system starts no program by a path that long: nothing runs,
      // and nothing is written.
      EXPECT_THROW(RunOnce(folder, "-w", AnswerNo), std::runtime_error);
      const bool kept = ReadFileAtAnyLength(folder + "MV.ini") == list;
      EXPECT_TRUE(kept);
      lost += !kept;
      RemoveTreeAtAnyLength(folder, base.Path());
      continue;
    }
    const std::optional<RegistryValue> setting = ReadWallpaperSetting();
    const Ended ended = RunOnce(folder, "-w", AnswerNo);
    hangs += ended.hangs;
    crashes += !EndedInItsOwnWay(ended);
    const std::string wallpaper = folder + "Wallpaper.bmp";
    const bool fits = wallpaper.size() <= 259;
    const std::optional<std::string> after = ReadFileAtAnyLength(folder + "MV.ini");
    bool kept;
    if (fits) {
      EXPECT_EQ(ended.exitCode, 0u);
      for (const BoxSeen& box : ended.boxes) ADD_FAILURE() << box.text;
      EXPECT_TRUE(WholeBitmap(ReadBytes(wallpaper)));
      EXPECT_EQ(ReadWallpaperSetting(), StringValue(wallpaper));
      kept = after == SettingsText({.frequence = 0, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"});
    } else {
      EXPECT_EQ(ended.exitCode, 1u);
      EXPECT_EQ(ended.boxes.size(), 1u);
      for (const BoxSeen& box : ended.boxes)
        EXPECT_EQ(box.text.rfind(std::string(kWritingWallpaperLine) + "\n", 0), 0u) << box.text;
      EXPECT_EQ(ReadWallpaperSetting(), setting);
      kept = after == list;
    }
    EXPECT_TRUE(kept) << (after ? *after : "MV.ini cannot be read");
    // Nothing is left beside the files, under any name.
    std::vector<std::string> left;
    for (const std::string& name : FolderEntriesAtAnyLength(folder))
      if (name != "Murivo.exe" && name != "MV.ini" && name != "Wallpaper.bmp") left.push_back(name);
    for (const std::string& name : left) ADD_FAILURE() << "left: " << name;
    lost += !kept || !left.empty();
    RemoveTreeAtAnyLength(folder, base.Path());
  }
  PrintFigures("long program folders", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

}  // namespace
