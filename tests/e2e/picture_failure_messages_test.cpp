// A picture that cannot be shown is named in Russian, with why: in the
// window-less run and the editor's closing choice with the question
// whether to take it off the list (Yes takes it off and saves the list,
// No keeps it, shown for this cycle), in the editor's preview without it.
// Other failures keep their report, under a line saying what the program
// was doing. Each picture's path is read back as the box shows it, in
// UTF-16, under code page 1251 and again under 1252, where its letter E9
// is another letter while the program's own text reads the same.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/damaged_jpegs.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"

namespace {

const int kSet = IDC_SET;

const char kLetter[] = "This is a letter, not a picture.\r\n";

// The colour fixture up to its frame header, without its Huffman tables
// and scan: cut short before any picture data.
std::string JpegCutBeforeItsTables() {
  std::string cut;
  for (const std::string& segment : JpegSegments(ReadBytes(FixturePath("colour.jpg")))) {
    if (segment.size() >= 2 && static_cast<unsigned char>(segment[1]) == 0xC4) break;
    cut += segment;
  }
  return cut;
}

// The tiny bitmap stored as a JPEG inside a bitmap (BI_JPEG, 4), which no
// desktop wallpaper takes.
std::string BitmapOfJpegCompression() {
  std::string bytes = TinyBitmap();
  bytes[30] = 4;
  return bytes;
}

struct ReasonCase {
  const char* name;
  const char* file;  // its name in the folder, with the letter E9
  std::function<std::string()> bytes;
  const char* reason;
  bool held = false;  // another program holds it open, sharing nothing
};

const ReasonCase kReasonCases[] = {
    {"damaged", "caf\xE9-damaged.jpg", [] { return std::string("\xFF\xD8 no picture after the start marker"); },
     kDamagedPicture},
    {"cut_short", "caf\xE9-cut.jpg", JpegCutBeforeItsTables, kDamagedPicture},
    {"cut_in_its_data", "caf\xE9-cut-data.jpg", [] { return ReadBytes(FixturePath("truncated.jpg")); },
     kDamagedPicture},
    {"progressive_cut_after_its_first_scans", "caf\xE9-cut-scans.jpg",
     [] { return ReadBytes(FixturePath("progressive_cut.jpg")); }, kDamagedPicture},
    {"gif_cut_in_half", "caf\xE9-cut.gif", [] { return ReadBytes(FormatFixture("gif_still.gif")).substr(0, 1100); },
     kDamagedPicture},
    {"webp_cut_in_half", "caf\xE9-cut.webp",
     [] {
       const std::string whole = ReadBytes(FormatFixture("webp_lossy.webp"));
       return whole.substr(0, whole.size() / 2);
     },
     kDamagedPicture},
    {"heic_photo_without_its_extension", "caf\xE9-phone.heic",
     [] { return ReadBytes(FormatFixture("heic_photo.heic")); }, kHeifPicture},
    {"avif_picture_without_its_extension", "caf\xE9-picture.avif",
     [] { return ReadBytes(FormatFixture("avif_picture.avif")); }, kAvifPicture},
    {"text_under_a_jpeg_name", "caf\xE9-letter.jpg", [] { return std::string(kLetter); }, kNotAPicture},
    {"too_large", "caf\xE9-huge.jpg",
     [] { return JpegWithSize(ReadBytes(FixturePath("colour.jpg")), 60000, 60000); }, kTooLargePicture},
    {"held_by_another_program", "caf\xE9-held.jpg", [] { return ReadBytes(FixturePath("colour.jpg")); },
     kPictureCannotBeOpened, true},
    {"bitmap_of_another_form", "caf\xE9-odd.bmp", BitmapOfJpegCompression, kUnsupportedPicture},
    {"text_under_a_bitmap_name", "caf\xE9-letter.bmp", [] { return std::string(kLetter); }, kNotAPicture},
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

// The box as the test declares it: the letter E9 of the path left open,
// as the box's reader turns it into Windows-1251.
ExpectedBox QuestionWithTheLetterOpen(const std::string& path, const std::string& reason, int press) {
  const size_t letter = path.find('\xE9');
  return {"Murivo",
          Matching(LiteralPattern(kPictureFailureHead + path.substr(0, letter)) + "." +
                   LiteralPattern(path.substr(letter + 1) + "\r" + reason + kRemovePictureQuestion)),
          MB_YESNO, press};
}

class PictureFailureReason : public testing::TestWithParam<ReasonCase> {};

// The logon run with the one picture: the box names it and why, and asks;
// No keeps it, shown, and the run ends as one that changed nothing.
GROUPED_TEST_P(kAlsoUnderCodePage1252, PictureFailureReason, IsNamedInRussianWithTheQuestion) {
  const ReasonCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string picture = folder.AddFile(c.file, c.bytes());
  FileHandle held = c.held ? HoldOpen(picture, 0) : FileHandle();
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {picture}, .shown = "0"}));
  std::wstring shown;
  UINT icon = 0;
  ProgramRun* self = nullptr;
  ProgramRun run(folder, "-w", {.boxes = {QuestionWithTheLetterOpen(picture, c.reason, IDNO)},
                                .onBox = [&](const BoxSeen& seen) {
                                  icon = static_cast<UINT>(seen.icon);
                                  if (HWND box = self ? FindBoxOfProcess(self->ProcessId()) : nullptr)
                                    shown = ShownText(GetDlgItem(box, 0xFFFF));
                                }});
  self = &run;
  EXPECT_EQ(run.WaitForExit(), 0u);
  ASSERT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(run.Boxes()[0].owner, nullptr);
  EXPECT_EQ(shown, Wide(1251, kPictureFailureHead) + Wide(GetACP(), picture) +
                       Wide(1251, std::string("\r") + c.reason + kRemovePictureQuestion));
  EXPECT_NE(shown.find(GetACP() == 1252 ? L"caf\u00E9-" : L"caf\u0439-"), std::wstring::npos);
  EXPECT_EQ(run.Boxes()[0].icon, IconColour::Yellow) << "a warning";
  held.Reset();
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = {picture}, .shown = "1"}));
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
}

INSTANTIATE_TEST_SUITE_P(Table, PictureFailureReason, testing::ValuesIn(kReasonCases),
                         [](const testing::TestParamInfo<ReasonCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Yes and No: the only unshown picture is a letter; the other is a bitmap.

struct LogonRun {
  std::string broken, good;
  ProgramFolder folder;
  LogonRun() {
    broken = folder.AddFile("letter.jpg", kLetter);
    good = folder.AddFile("good.bmp", TinyBitmap());
    folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {broken, good}, .shown = "01"}));
  }
};

TEST(PictureFailureAtLogon, YesTakesThePictureOffTheListAndShowsTheNext) {
  WallpaperSentinel sentinel;
  LogonRun logon;
  ProgramRun run(logon.folder, "-w", {.boxes = {PictureQuestionBox(logon.broken, kNotAPicture, IDYES)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(logon.folder.ReadIni(),
            SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = {logon.good}, .shown = "1"}));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(logon.good));
}

TEST(PictureFailureAtLogon, NoKeepsThePictureShownForThisCycleAndShowsTheNext) {
  WallpaperSentinel sentinel;
  LogonRun logon;
  ProgramRun run(logon.folder, "-w", {.boxes = {PictureQuestionBox(logon.broken, kNotAPicture, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(logon.folder.ReadIni(), SettingsText({.frequence = 1,
                                                  .lastChange = TodayDayNumber(),
                                                  .names = {logon.broken, logon.good},
                                                  .shown = "11"}));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(logon.good));
}

// Every picture fails: each is asked about once, and the run ends as one
// that was told all it had to tell, with the list as the answers left it.
TEST(PictureFailureAtLogon, EveryPictureFailingIsAskedAboutAndTheRunEndsOrdinarily) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string letter = folder.AddFile("a-letter.jpg", kLetter);
  const std::string odd = folder.AddFile("b-odd.bmp", BitmapOfJpegCompression());
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {letter, odd}, .shown = "10"}));
  // The only unshown first, then the new cycle's first.
  ProgramRun run(folder, "-w", {.boxes = {PictureQuestionBox(odd, kUnsupportedPicture, IDYES),
                                          PictureQuestionBox(letter, kNotAPicture, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 1, .lastChange = TodayDayNumber(), .names = {letter}, .shown = "1"}));
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
}

// ---------------------------------------------------------------------------
// The closing choice (interval 0, a picture installed in this run): the
// only unshown picture is the letter.

struct ClosingRun {
  std::string broken, good;
  ProgramFolder folder;
  ClosingRun() {
    broken = folder.AddFile("letter.jpg", kLetter);
    good = folder.AddFile("good.bmp", TinyBitmap());
    folder.WriteIni(SettingsText({.frequence = 0, .lastChange = 0, .names = {good, broken}, .shown = "00"}));
  }
  // Installs the bitmap from the editor, then closes it.
  void InstallGoodAndClose(WindowRun& run) {
    ASSERT_TRUE(run.WaitUntilReady());
    ASSERT_EQ(run.ListRows(), (std::vector<std::string>{good, broken}));
    ASSERT_TRUE(run.SelectRow(0));
    ASSERT_TRUE(run.Press(kSet));
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(good));
    EXPECT_EQ(run.Close(), 0u);
    EXPECT_EQ(run.WallpaperCalls().size(), 1u) << "the closing choice has no immediate effect";
    EXPECT_EQ(ReadWallpaperSetting(), StringValue(good)) << "the new cycle's picture, for the next logon";
  }
};

TEST(PictureFailureAtClosing, YesTakesThePictureOffTheSavedList) {
  WallpaperSentinel sentinel;
  ClosingRun closing;
  WindowRun run(closing.folder, {.boxes = {PictureQuestionBox(closing.broken, kNotAPicture, IDYES)}});
  closing.InstallGoodAndClose(run);
  ASSERT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(run.Boxes()[0].owner, run.MainWindow());
  EXPECT_EQ(closing.folder.ReadIni(),
            SettingsText({.frequence = 0, .lastChange = TodayDayNumber(), .names = {closing.good}, .shown = "1"}));
}

TEST(PictureFailureAtClosing, NoKeepsThePictureShownForThisCycle) {
  WallpaperSentinel sentinel;
  ClosingRun closing;
  WindowRun run(closing.folder, {.boxes = {PictureQuestionBox(closing.broken, kNotAPicture, IDNO)}});
  closing.InstallGoodAndClose(run);
  // The letter is marked; the new cycle that brings the bitmap back for
  // the next logon clears every flag but the first.
  EXPECT_EQ(closing.folder.ReadIni(), SettingsText({.frequence = 0,
                                                    .lastChange = TodayDayNumber(),
                                                    .names = {closing.good, closing.broken},
                                                    .shown = "10"}));
}

// The next-picture command while the editor is open: the editor chooses,
// asks in a box of its own, and on Yes the row leaves its list box too, so
// the list it shows is the list saved.
TEST(PictureFailureInTheEditor, TheNextPictureCommandAsksAndYesTakesTheRowOff) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string good = folder.AddFile("good.bmp", TinyBitmap());
  const std::string broken = folder.AddFile("letter.jpg", kLetter);
  folder.WriteIni(SettingsText({.frequence = 5, .lastChange = 0, .names = {good, broken}, .shown = "10"}));
  const std::string after =
      SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = {good}, .shown = "1"});
  WindowRun editor(folder, {.boxes = {PictureQuestionBox(broken, kNotAPicture, IDYES)}});
  ASSERT_TRUE(editor.WaitUntilReady());
  ProgramRun command(folder, "-next");
  EXPECT_EQ(command.WaitForExit(), 0u);
  EXPECT_TRUE(command.Boxes().empty()) << "the editor asks, not the command";
  EXPECT_TRUE(editor.WaitUntil([&] { return folder.ReadIni() == after; }, 10000)) << folder.ReadIni();
  ASSERT_TRUE(editor.Settle());
  ASSERT_EQ(editor.Boxes().size(), 1u);
  EXPECT_EQ(editor.Boxes()[0].owner, editor.MainWindow());
  EXPECT_EQ(editor.ListRows(), std::vector<std::string>{good});
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(good));
  EXPECT_EQ(editor.Close(), 0u);
  EXPECT_EQ(editor.Boxes().size(), 1u) << "nothing is left unsaved";
  EXPECT_EQ(folder.ReadIni(), after);
}

// ---------------------------------------------------------------------------
// The editor: the preview and the install command name the picture without
// a question (the editor has its delete command).

GROUPED_TEST(kAlsoUnderCodePage1252, PictureFailureInTheEditor, ThePreviewNamesThePictureWithoutAQuestion) {
  ProgramFolder folder;
  const std::string broken = folder.AddFile("letter.jpg", kLetter);
  folder.WriteIni(SettingsText({.frequence = 3, .names = {broken}, .shown = "0"}));
  WindowRun run(folder, {.boxes = {PictureFailureBox(broken, kNotAPicture)}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_TRUE(run.Settle());
  ASSERT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(run.Boxes()[0].owner, run.MainWindow());
  EXPECT_EQ(run.Boxes()[0].icon, IconColour::Yellow) << "a warning";
  EXPECT_EQ(run.ListRows(), std::vector<std::string>{broken});
  EXPECT_EQ(run.Close(), 0u);
}

TEST(PictureFailureInTheEditor, TheInstallCommandNamesThePictureWithoutAQuestion) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string odd = folder.AddFile("odd.bmp", BitmapOfJpegCompression());
  const std::string settings = SettingsText({.frequence = 3, .names = {odd}, .shown = "0"});
  folder.WriteIni(settings);
  WindowRun run(folder, {.boxes = {PictureFailureBox(odd, kUnsupportedPicture)}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_TRUE(run.Press(kSet));
  ASSERT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(folder.ReadIni(), settings);
}

// ---------------------------------------------------------------------------
// Other failures: the report as it stands, under what the program was doing.

// A folder holds the wallpaper file's name and that of the file beside it:
// no picture can be written, and the report says the wallpaper file was
// not written, not that the picture is broken.
TEST(FailureReportLine, AWallpaperFileThatCannotBeWrittenSaysSo) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string jpeg = folder.CopyFixture("colour.jpg", "a.jpg");
  ASSERT_TRUE(CreateDirectoryA(folder.WallpaperPath().c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((folder / "Wallpaper.bmp.tmp").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((folder / "Wallpaper2.bmp").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((folder / "Wallpaper2.bmp.tmp").c_str(), nullptr));
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {jpeg}, .shown = "0"}));
  ProgramRun run(folder, "-w", {.boxes = {FailureReportBoxAfter(kWritingWallpaperLine, "E\\w+", ".+")}});
  EXPECT_EQ(run.WaitForExit(), 1u);
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
}

}  // namespace
