// The real Murivo.exe in odd program folders: Cyrillic names made on disk,
// a long path, and files or folders in the place of its own files.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/platform/file_helpers.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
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
    ASSERT_TRUE(CreateDirectoryW(LongPathForm(path).c_str(), nullptr));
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
    RemoveDirectoryW(LongPathForm(path).c_str());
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

}  // namespace
