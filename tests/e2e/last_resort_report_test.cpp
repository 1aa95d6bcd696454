// A failure that nothing handles ends the run with one report: the box
// "Application Error" saying what the program was doing (where it knows),
// naming the failure's kind, the module and the code address, then its
// message; exit code 1. The settings file stays whole. A picture that
// cannot be shown is no such failure: it is named and asked about.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/platform/win_handles.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/test_groups.h"

namespace {

// Checks the one box of a failed run and the end that follows it: under
// the line of what the program was doing (none when doing is empty). The
// message is matched whole, so the full stop that the report adds to a
// message without one is part of it.
void ExpectReport(const ProgramRun& run, DWORD exitCode, const std::string& kind, const std::string& messagePattern,
                  const std::string& doing = {}) {
  EXPECT_EQ(exitCode, 1u);
  ASSERT_EQ(run.Boxes().size(), 1u);
  const BoxSeen& box = run.Boxes()[0];
  EXPECT_EQ(box.caption, "Application Error");
  EXPECT_TRUE(box.hasOk);
  EXPECT_FALSE(box.hasYes || box.hasNo);
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.icon, IconColour::Red);
  const std::string line = doing.empty() ? std::string() : doing + "\n";
  ASSERT_EQ(box.text.substr(0, line.size()), line) << box.text;
  const std::string report = box.text.substr(line.size());
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(report, parts,
                               std::regex("Exception (\\w+) in module Murivo\\.exe at ([0-9A-F]{8})\\.\n(.*)")))
      << box.text;
  EXPECT_EQ(parts[1].str(), kind);
  EXPECT_TRUE(run.InProgramImage(std::stoul(parts[2].str(), nullptr, 16)))
      << "the address " << parts[2] << " lies outside Murivo.exe";
  EXPECT_TRUE(std::regex_match(parts[3].str(), std::regex(messagePattern)))
      << "message \"" << parts[3] << "\", expected to match " << messagePattern;
}

std::string Literal(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([\^$.|?*+()\[\]{}\\])"), R"(\$&)");
}

// ---------------------------------------------------------------------------

GROUPED_SUITE(kAlsoUnderCodePage1252, LastResortReport);

TEST(LastResortReport, IsTaskModalInTheWindowRun) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string content = SettingsText({.frequence = 1, .lastChange = 0});
  folder.WriteIni(content);
  FileHandle held = HoldOpen(folder.IniPath(), 0);

  // The settings file is read when the main window is first shown.
  ProgramRun run(folder, "", {.boxes = {FailureReportBoxAfter(kReadingListLine, "EFileError", Literal("I/O error 32."))}});
  const DWORD exitCode = run.WaitForExit();
  ExpectReport(run, exitCode, "EFileError", Literal("I/O error 32."), kReadingListLine);
  ASSERT_EQ(run.Boxes().size(), 1u);
  bool mainWindowSeen = false;
  for (const WindowSeen& other : run.Boxes()[0].otherWindows)
    if (other.className == "Murivo") {
      mainWindowSeen = true;
      EXPECT_FALSE(other.enabled) << "the main window stays usable under the report";
    }
  EXPECT_TRUE(mainWindowSeen);
  held.Reset();
  EXPECT_EQ(folder.ReadIni(), content);
}

// A due change of one unshown picture in every case, so the run reaches
// the writing of the settings file and the installation.
struct FailureCase {
  const char* name;
  const char* fixture;  // the picture, copied in under its own name
  std::function<void(const ProgramFolder&)> prepare;
  const char* kind;
  std::function<std::string(const ProgramFolder&)> message;  // a pattern
  // Why the picture cannot be shown, as its question says; null where the
  // failure is not the picture's and ends in the report.
  const char* reason = nullptr;
  const char* doing = "";  // the report's line of what the program was doing
};

const std::string kAnyJpegError = "JPEG error #[1-9][0-9]*\\.";

const FailureCase kFailureCases[] = {
    {"DamagedJpeg", "damaged.jpg", nullptr, "EJPEG", [](const ProgramFolder&) { return kAnyJpegError; },
     kDamagedPicture},
    {"EmptyJpeg", "empty.jpg", nullptr, "EJPEG", [](const ProgramFolder&) { return kAnyJpegError; },
     kDamagedPicture},
    // Folders in the place of both wallpaper files.
    {"WallpaperFileCannotBeCreated", "colour.jpg",
     [](const ProgramFolder& folder) {
       CreateDirectoryA(folder.WallpaperPath().c_str(), nullptr);
       CreateDirectoryA((folder / "Wallpaper2.bmp").c_str(), nullptr);
     },
     "EFCreateError",
     [](const ProgramFolder& folder) { return Literal("Cannot create file " + folder.WallpaperPath() + "."); },
     nullptr, kWritingWallpaperLine},
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailurePath : public testing::TestWithParam<FailureCase> {};

TEST_P(FailurePath, EndsInItsBoxWithWhatWasDoneWritten) {
  const FailureCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.CopyFixture(c.fixture);
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {picture}, .shown = "0"}));
  if (c.prepare) c.prepare(folder);
  const bool wallpaperFolder = PathExists(folder.WallpaperPath());

  ProgramRun run(folder, "-now",
                 {.boxes = {c.reason ? PictureQuestionBox(picture, c.reason, IDNO)
                                     : FailureReportBoxAfter(c.doing, c.kind, c.message(folder))}});
  const DWORD exitCode = run.WaitForExit();
  // A picture that cannot be shown is recorded as shown, named and
  // answered; a wallpaper file that cannot be written records no change.
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 1,
                                            .lastChange = c.reason ? TodayDayNumber() : 0,
                                            .names = {picture},
                                            .shown = c.reason ? "1" : "0"}));
  if (c.reason) {
    // Told, and answered: the run ends as one that changed nothing.
    EXPECT_EQ(exitCode, 0u);
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0].owner, nullptr);
  } else {
    ExpectReport(run, exitCode, c.kind, c.message(folder), c.doing);
  }
  // Nothing is recorded or applied after a failed conversion, and no
  // wallpaper file is left.
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_TRUE(run.WallpaperCalls().empty());
  std::vector<std::string> entries = {"MV.ini", "Murivo.exe", c.fixture};
  if (wallpaperFolder) entries.insert(entries.end(), {"Wallpaper.bmp", "Wallpaper2.bmp"});
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(folder.Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(Table, FailurePath, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Another process holds the settings file open while a change is due. The
// program reads it sharing read access, and writes it letting others read
// but not write; a holder that shares less stops it with the system's
// sharing violation (code 32).
struct HeldCase {
  const char* name;
  DWORD share;     // the holder's share mode
  bool failsOnRead;
  bool failsOnWrite;
};

const HeldCase kHeldCases[] = {
    {"SharingNothing", 0, true, false},
    {"SharingRead", FILE_SHARE_READ, false, true},
    {"SharingReadAndWrite", FILE_SHARE_READ | FILE_SHARE_WRITE, false, false},
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class SettingsFileHeldOpen : public testing::TestWithParam<HeldCase> {};

TEST_P(SettingsFileHeldOpen, ByAnotherProcess) {
  const HeldCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile("picture.bmp", TinyBitmap());
  const std::string before = SettingsText({.frequence = 1, .lastChange = 0, .names = {picture}, .shown = "0"});
  folder.WriteIni(before);
  FileHandle held = HoldOpen(folder.IniPath(), c.share);

  std::vector<ExpectedBox> boxes;
  const char* doing = c.failsOnRead ? kReadingListLine : kSavingListLine;
  if (c.failsOnRead || c.failsOnWrite)
    boxes.push_back(FailureReportBoxAfter(doing, "EFileError", Literal("I/O error 32.")));
  ProgramRun run(folder, "-w", {.boxes = boxes});
  const DWORD exitCode = run.WaitForExit();
  held.Reset();
  if (c.failsOnRead || c.failsOnWrite) {
    ExpectReport(run, exitCode, "EFileError", Literal("I/O error 32."), doing);
    EXPECT_EQ(folder.ReadIni(), before);
    // The picture is installed before its flag is written: a save that
    // fails then leaves it shown but not recorded.
    EXPECT_EQ(ReadWallpaperSetting(), c.failsOnRead ? WallpaperSentinel::Value() : StringValue(picture));
  } else {
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(run.Boxes().empty());
    EXPECT_EQ(folder.ReadIni(),
              SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}));
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(picture));
  }
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"MV.ini", "Murivo.exe", "picture.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFileHeldOpen, testing::ValuesIn(kHeldCases),
                         [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

}  // namespace
