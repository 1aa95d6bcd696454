// The editor's commands as a user gives them: adding a typed path (Enter in
// the path edit, or the add button), deleting the selected entry, saving,
// installing the selected picture; the boxes each one shows when it
// refuses; and a failed command that leaves the window and its list as
// they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "core/platform/win_handles.h"
#include "res/resource.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/typed_keys.h"
#include "support/test_groups.h"

namespace {

const int kAdd = IDC_ADD, kDelete = IDC_DELETE, kSave = IDC_SAVE, kSet = IDC_SET;

const char kDuplicate[] = "Данный файл уже\rнаходится в списке !";
const char kMissing[] = "Указанного файла не существует !";
const char kNothingSelected[] = "Путь не выбран !";
const char kSureToDelete[] = "Вы уверены, что хотите\rудалить указанный путь\rиз списка ?";
const char kListFull[] = "В списке уже 1024 изображения:\rбольше добавить нельзя !";

void ExpectBox(const BoxSeen& box, const char* caption, const char* text, IconColour icon, HWND owner) {
  EXPECT_EQ(box.caption, caption);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.icon, icon);
  EXPECT_EQ(box.owner, owner);
}

// ---------------------------------------------------------------------------
// Adding.

// Real key input: a click into the path edit, the typed path, Enter.
TEST(AddCommand, EnterInThePathEditAddsTheTypedPath) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"b.bmp", "n.bmp", "c.bmp"});
  folder.WriteIni(SettingsText({.names = {paths[0], paths[2]}, .shown = "00"}));
  WindowRun run(folder, {.boxes = {SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());

  ASSERT_TRUE(ClickOn(run.Control(WindowRun::kPathId)));
  // The keys reach the edit when the program next reads its input.
  ASSERT_TRUE(TypeInto(run, paths[1])) << run.PathText();
  ASSERT_TRUE(RealInput("key Return"));
  EXPECT_TRUE(run.WaitUntil([&] { return run.ListRows().size() == 3; }, 10000)) << "no add";
  EXPECT_EQ(run.ListRows(), (std::vector<std::string>{paths[0], paths[2], paths[1]}));
  EXPECT_EQ(run.Selection(), 2) << "the new entry is selected";
  EXPECT_EQ(run.PathText(), paths[1]);
  EXPECT_TRUE(run.Boxes().empty());

  EXPECT_EQ(run.Close(), 0u);
  ASSERT_EQ(run.Boxes().size(), 1u) << "the add is an unsaved change";
}


// Wine opens a Cyrillic file name only where a Linux locale for the ANSI
// code page exists (Windows always does): without one the tests that need
// such a file say so and skip.
std::string AddCyrillicFile(const ProgramFolder& folder, const std::string& name) {
  try {
    return folder.AddFile(name, TinyBitmap());
  } catch (const std::runtime_error&) {
    return {};
  }
}

GROUPED_TEST(kAlsoUnderCodePage1252, AddCommand, RefusesADuplicateWithLatinLettersInAnotherCase) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"ABC.bmp"});
  folder.WriteIni(SettingsText({.names = paths, .shown = "0"}));
  WindowRun run(folder, {.boxes = {DuplicateBox()}});
  ASSERT_TRUE(run.WaitUntilReady());

  run.SetPathText(folder / "abc.BMP");
  ASSERT_TRUE(run.Press(kAdd));
  ASSERT_EQ(run.Boxes().size(), 1u);
  ExpectBox(run.Boxes()[0], "WinMurivo", kDuplicate, IconColour::Blue, run.MainWindow());
  EXPECT_EQ(run.ListRows(), paths);

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 1u) << "a refused add changes nothing";
}

TEST(AddCommand, CyrillicLettersInAnotherCaseMakeANewEntry) {
  ProgramFolder folder;
  // Both spellings exist on Wine's case-sensitive Linux folder; on Windows
  // they name one file, which is just as usable.
  const std::string upper = AddCyrillicFile(folder, "Ёлка.bmp"), lower = AddCyrillicFile(folder, "ёлка.bmp");
  if (upper.empty() || lower.empty()) GTEST_SKIP() << "Wine cannot create Cyrillic file names here";
  folder.WriteIni(SettingsText({.names = {upper}, .shown = "0"}));
  WindowRun run(folder, {.boxes = {SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());

  run.SetPathText(lower);
  ASSERT_TRUE(run.Press(kAdd));
  EXPECT_TRUE(run.Boxes().empty());
  const auto rows = run.ListRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), lower), rows.end());
  ASSERT_GE(run.Selection(), 0);
  EXPECT_EQ(rows[static_cast<size_t>(run.Selection())], lower);

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 1u) << "the add is an unsaved change";
}

// A typed name the system's code page cannot spell (Cyrillic on an English
// system, Japanese on a Russian one) is added by its short name, the 8.3
// alias that names the same file in plain letters; a name the code page
// spells is added as it is. The text is put in as the keyboard of the
// name's language types it, wide. The test runs under 1252 too.
struct TypedNameCase {
  const wchar_t* name;
  bool shortUnder1251, shortUnder1252;
};

GROUPED_TEST(kAlsoUnderCodePage1252, AddCommand, TakesATypedNameOutsideTheCodePageByItsShortNameAndKeepsItsOwn) {
  const TypedNameCase cases[] = {
      {L"\u043a\u0430\u0440\u0442\u0438\u043d\u043a\u0430.bmp", false, true},  // "картинка.bmp"
      {L"\u65e5\u672c.jpg", true, true},                                          // "日本.jpg"
  };
  ASSERT_TRUE(GetACP() == 1251 || GetACP() == 1252) << GetACP();
  for (const TypedNameCase& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    ProgramFolder folder;
    const std::wstring path = Wide(folder.Path()) + c.name;
    const std::string bytes = std::wstring(c.name).ends_with(L".jpg") ? ReadBytes(FixturePath("flat.jpg")) : TinyBitmap();
    ASSERT_FALSE(bytes.empty());
    WriteBytesWide(path, bytes);
    wchar_t alias[MAX_PATH] = {};
    const DWORD got = GetShortPathNameW(path.c_str(), alias, MAX_PATH);
    ASSERT_TRUE(got > 0 && got < MAX_PATH) << "the system gives the file no short name";
    std::string aliasText;
    for (const wchar_t* a = alias; *a; ++a) {
      ASSERT_LT(*a, 0x80) << "a short name in plain letters";
      aliasText += static_cast<char>(*a);
    }
    const bool byShortName = GetACP() == 1251 ? c.shortUnder1251 : c.shortUnder1252;
    // Under 1251 the Cyrillic name's own bytes.
    const std::string expected =
        byShortName ? aliasText : folder.Path() + "\xEA\xE0\xF0\xF2\xE8\xED\xEA\xE0.bmp";
    folder.WriteIni(SettingsText({}));
    WindowRun run(folder, {.boxes = {SaveQuestionBox(IDYES)}});
    ASSERT_TRUE(run.WaitUntilReady());

    run.SetPathText(path);
    ASSERT_TRUE(run.Press(kAdd));
    EXPECT_TRUE(run.Boxes().empty()) << run.Boxes()[0].text;
    // The row shows the name as typed (read here in Windows-1251, where a
    // Japanese letter has no place).
    std::string shown(path.size(), '\0');
    WideCharToMultiByte(1251, 0, path.data(), static_cast<int>(path.size()), shown.data(),
                        static_cast<int>(shown.size()), nullptr, nullptr);
    EXPECT_EQ(run.ListRows(), std::vector<std::string>{shown});
    EXPECT_EQ(run.Selection(), 0);

    EXPECT_EQ(run.Close(), 0u);
    EXPECT_EQ(run.Boxes().size(), 1u) << "the add is an unsaved change";
    // The list holds the short name, and keeps the name as typed beside it.
    EXPECT_EQ(folder.ReadIni(), SettingsText({.names = {expected}, .shown = "0"}) +
                                    (byShortName ? "[Unicode]\r\nFullName1=" + Utf8(path) + "\r\n" : ""));
  }
}

TEST(AddCommand, AMissingFileIsReportedAndAnEmptyEditDoesNothing) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp"});
  const std::string content = SettingsText({.names = paths, .shown = "0"});
  folder.WriteIni(content);
  WindowRun run(folder, {.boxes = {MissingFileBox()}});
  ASSERT_TRUE(run.WaitUntilReady());

  run.SetPathText("");
  ASSERT_TRUE(run.Press(kAdd));
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.Boxes().empty());

  run.SetPathText(folder / "nothing.bmp");
  ASSERT_TRUE(run.Press(kAdd));
  ASSERT_EQ(run.Boxes().size(), 1u);
  ExpectBox(run.Boxes()[0], "Ошибка", kMissing, IconColour::Yellow, run.MainWindow());
  EXPECT_EQ(run.ListRows(), paths);

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 1u) << "a refused add changes nothing";
  EXPECT_EQ(folder.ReadIni(), content);
}

// Names holds 1024 pictures; the list box would take more.
TEST(AddCommand, A1025thPictureIsRefusedWithOneMessage) {
  ProgramFolder folder;
  std::vector<std::string> names;
  for (int i = 0; i < 1025; ++i) names.push_back(std::to_string(10000 + i) + ".bmp");
  auto paths = AddPictures(folder, names);
  const std::string extra = paths.back();
  paths.pop_back();
  const std::string content = SettingsText({.names = paths, .shown = std::string(1024, '0')});
  folder.WriteIni(content);
  WindowRun run(folder, {.boxes = {ListFullBox(), SureToDeleteBox(IDYES)}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_EQ(run.ListRows().size(), 1024u);

  run.SetPathText(extra);
  ASSERT_TRUE(run.Press(kAdd));
  ASSERT_EQ(run.Boxes().size(), 1u);
  ExpectBox(run.Boxes()[0], "WinMurivo", kListFull, IconColour::Yellow, run.MainWindow());
  EXPECT_TRUE(run.ListRows() == paths);

  // After a delete there is room again.
  run.SelectRow(0);
  run.Press(kDelete);
  run.SetPathText(extra);
  ASSERT_TRUE(run.Press(kAdd));
  EXPECT_EQ(run.ListRows().size(), 1024u);
  EXPECT_EQ(run.ListRows().back(), extra);
  ASSERT_TRUE(run.Press(kSave));
  std::vector<std::string> saved(paths.begin() + 1, paths.end());
  saved.push_back(extra);
  EXPECT_TRUE(folder.ReadIni() == SettingsText({.names = saved, .shown = std::string(1024, '0')}));
  EXPECT_EQ(run.Close(), 0u);
}

// Adds path to a list holding one other picture and checks that it goes
// in, is read back and saved whole.
void ExpectAddedWhole(const ProgramFolder& folder, const std::string& path) {
  const std::string other = folder.AddFile("other.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.names = {other}, .shown = "0"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  run.SetPathText(path);
  ASSERT_TRUE(run.Press(kAdd));
  EXPECT_TRUE(run.Boxes().empty());
  const auto rows = run.ListRows();
  ASSERT_EQ(rows.size(), 2u);
  const int row = rows[0] == path ? 0 : 1;
  EXPECT_EQ(rows[static_cast<size_t>(row)], path);
  EXPECT_EQ(run.Selection(), row);
  ASSERT_TRUE(run.SelectRow(1 - row));
  ASSERT_TRUE(run.SelectRow(row));
  EXPECT_EQ(run.PathText(), path) << "the selected row is read whole";
  ASSERT_TRUE(run.Press(kSave));
  EXPECT_EQ(folder.ReadIni(), SettingsText({.names = rows, .shown = "00"}));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

TEST(AddCommand, ThePlatformsLongestPathGoesInWhole) {
  ProgramFolder folder;
  // 259 characters and the terminating zero: MAX_PATH.
  const std::string name = std::string(259 - folder.Path().size() - 4, 'x') + ".bmp";
  const std::string path = folder.AddFile(name, TinyBitmap());
  ASSERT_EQ(path.size(), 259u);
  ExpectAddedWhole(folder, path);
}

TEST(AddCommand, ACyrillicPathWithBlanksGoesInWhole) {
  ProgramFolder folder;
  const std::string path = AddCyrillicFile(folder, "Мои картинки с пробелами.bmp");
  if (path.empty()) GTEST_SKIP() << "Wine cannot create Cyrillic file names here";
  ExpectAddedWhole(folder, path);
}

// ---------------------------------------------------------------------------
// Deleting.

TEST(DeleteCommand, AsksFirstAndMovesTheSelection) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp", "c.bmp"});
  const std::string content = SettingsText({.frequence = 4, .lastChange = 9, .names = paths, .shown = "100"});
  folder.WriteIni(content);
  WindowRun run(folder, {.boxes = {NothingSelectedBox(), SureToDeleteBox(IDNO), SureToDeleteBox(IDYES),
                                   SureToDeleteBox(IDYES), SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());

  // Nothing selected.
  ASSERT_TRUE(run.Press(kDelete));
  ASSERT_EQ(run.Boxes().size(), 1u);
  ExpectBox(run.Boxes()[0], "Ошибка !", kNothingSelected, IconColour::Yellow, run.MainWindow());
  EXPECT_EQ(run.ListRows(), paths);

  // The middle one, answered No, then Yes.
  ASSERT_TRUE(run.SelectRow(1));
  EXPECT_EQ(run.PathText(), paths[1]);
  ASSERT_TRUE(run.Press(kDelete));
  ASSERT_EQ(run.Boxes().size(), 2u);
  ExpectBox(run.Boxes()[1], "WinMurivo", kSureToDelete, IconColour::Yellow, run.MainWindow());
  EXPECT_TRUE(run.Boxes()[1].hasYes && run.Boxes()[1].hasNo);
  EXPECT_EQ(run.ListRows(), paths);
  EXPECT_EQ(run.Selection(), 1);
  ASSERT_TRUE(run.Press(kDelete));
  EXPECT_EQ(run.ListRows(), (std::vector<std::string>{paths[0], paths[2]}));
  EXPECT_EQ(run.Selection(), 1) << "the entry that moved up is selected";
  EXPECT_EQ(run.PathText(), paths[2]);

  // The bottom one: nothing is selected afterwards, the edit is emptied.
  ASSERT_TRUE(run.Press(kDelete));
  EXPECT_EQ(run.ListRows(), (std::vector<std::string>{paths[0]}));
  EXPECT_EQ(run.Selection(), -1);
  EXPECT_EQ(run.PathText(), "");

  // The closing question, answered No: the file is as it was.
  EXPECT_EQ(run.Close(), 0u);
  ASSERT_EQ(run.Boxes().size(), 5u);
  EXPECT_EQ(run.Boxes()[4].text, "Были проведены изменения.\rСохранить ?");
  EXPECT_EQ(folder.ReadIni(), content);
}

// Real input: a click on a row, then the Delete key, which the message loop
// takes before the list box sees it.
TEST(DeleteCommand, TheDeleteKeyOnTheListDoesWhatTheButtonDoes) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  folder.WriteIni(SettingsText({.names = paths, .shown = "00"}));
  WindowRun run(folder, {.boxes = {SureToDeleteBox(IDYES), SaveQuestionBox(IDYES)}});
  ASSERT_TRUE(run.WaitUntilReady());
  HWND list = run.Control(WindowRun::kListId);
  const RECT rect = WindowRect(list);
  const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_TRUE(RealInput("mousemove " + std::to_string(rect.left + 40) + " " +
                        std::to_string(rect.top + 2 + rowHeight / 2) + " click 1"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.Selection() == 0; }, 10000));
  ASSERT_TRUE(RealInput("key Delete"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.ListRows().size() == 1; }, 10000));
  ASSERT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(run.Boxes()[0].text, kSureToDelete);
  EXPECT_EQ(run.ListRows(), std::vector<std::string>{paths[1]});
  EXPECT_EQ(run.Selection(), 0);
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 2u);
  EXPECT_EQ(folder.ReadIni(), SettingsText({.names = {paths[1]}, .shown = "0"}));
}

// ---------------------------------------------------------------------------
// Saving and installing.

TEST(SaveCommand, WritesTheListAtOnce) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"b.bmp", "a.bmp"});
  folder.WriteIni(SettingsText({.frequence = 6, .lastChange = 11, .names = {paths[0]}, .shown = "1"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  run.SetPathText(paths[1]);
  ASSERT_TRUE(run.Press(kAdd));
  ASSERT_TRUE(run.Press(kSave));
  // b keeps its flag as it moves below the new a.
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 6, .lastChange = 11, .names = {paths[1], paths[0]}, .shown = "01"}));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty()) << "saved: nothing to ask";
}

// The file's order is not the list's: the install command still installs
// the selected picture and marks it at its own position in the file.
TEST(InstallCommand, InstallsTheSelectedPictureAlsoFromAnUnsortedFile) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"c.bmp", "a.bmp", "b.bmp"});
  folder.WriteIni(SettingsText({.frequence = 5, .lastChange = 0, .names = paths, .shown = "000"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_EQ(run.ListRows(), (std::vector<std::string>{paths[1], paths[2], paths[0]}));

  ASSERT_TRUE(run.SelectRow(0));  // a.bmp, the file's second name
  ASSERT_TRUE(run.Press(kSet));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(paths[1]));
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = paths, .shown = "010"}));
  ASSERT_EQ(run.WallpaperCalls().size(), 1u);
  EXPECT_EQ(run.WallpaperCalls()[0].wallpaperPath, paths[1]);
  EXPECT_EQ(run.WallpaperCalls()[0].winIni, UINT{SPIF_UPDATEINIFILE | SPIF_SENDCHANGE});

  ASSERT_TRUE(run.SelectRow(2));  // c.bmp, the file's first
  ASSERT_TRUE(run.Press(kSet));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(paths[0]));
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = paths, .shown = "110"}));

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(run.WallpaperCalls().size(), 2u) << "no closing choice with an interval of 5 days";
}

// With an interval of 0 days the window prepares the next picture when it
// closes: drawn among the unshown, installed without immediate effect and
// without marking it.
TEST(InstallCommand, WithIntervalZeroClosingInstallsTheNextWithoutEffect) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  folder.WriteIni(SettingsText({.frequence = 0, .lastChange = 0, .names = paths, .shown = "00"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_TRUE(run.Press(kSet));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(paths[0]));
  EXPECT_EQ(run.WallpaperCalls().size(), 1u);

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(paths[1])) << "the only unshown picture";
  EXPECT_EQ(run.WallpaperCalls().size(), 1u) << "the closing choice has no immediate effect";
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 0, .lastChange = TodayDayNumber(), .names = paths, .shown = "10"}));
}

TEST(InstallCommand, WithIntervalZeroButNothingInstalledClosingDoesNothing) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  const std::string content = SettingsText({.frequence = 0, .lastChange = 0, .names = paths, .shown = "00"});
  folder.WriteIni(content);
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_EQ(folder.ReadIni(), content);
}

// ---------------------------------------------------------------------------
// Failures inside a command.

const char kReportPattern[] = "Exception \\w+ in module Murivo\\.exe at [0-9A-F]{8}\\.\n.+\\.";
// The same under the line that says the list was not saved.
const std::string kSaveReportPattern = LiteralPattern(std::string(kSavingListLine) + "\n") + kReportPattern;

// Another program holds MV.ini open without sharing write access: the save
// fails, the user is told in a box owned by the window that the list was
// not saved, and the window goes on with the unsaved list, which is saved
// once the file is free.
TEST(FailedCommand, ASaveThatFailsLeavesTheWindowAndTheListAsTheyWere) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  const std::string content = SettingsText({.names = {paths[0]}, .shown = "0"});
  folder.WriteIni(content);
  std::vector<std::string> rowsUnderTheBox;
  WindowRun* self = nullptr;
  WindowRun run(folder, {.boxes = {FailureReportBoxAfter(kSavingListLine, "EFileError", "I/O error 32\\.")},
                         .onBox = [&](const BoxSeen&) { rowsUnderTheBox = self->ListRows(); }});
  self = &run;
  ASSERT_TRUE(run.WaitUntilReady());
  run.SetPathText(paths[1]);
  ASSERT_TRUE(run.Press(kAdd));

  FileHandle held = HoldOpen(folder.IniPath(), FILE_SHARE_READ);
  ASSERT_TRUE(run.Press(kSave));
  ASSERT_EQ(run.Boxes().size(), 1u);
  const BoxSeen& box = run.Boxes()[0];
  EXPECT_EQ(box.caption, "Application Error");
  EXPECT_EQ(box.owner, run.MainWindow());
  EXPECT_EQ(box.icon, IconColour::Red);
  EXPECT_TRUE(box.hasOk && !box.hasYes && !box.hasNo);
  EXPECT_TRUE(std::regex_match(box.text, std::regex(kSaveReportPattern))) << box.text;
  EXPECT_EQ(rowsUnderTheBox, paths);
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(run.ListRows(), paths);
  held.Reset();
  EXPECT_EQ(folder.ReadIni(), content);

  ASSERT_TRUE(run.Press(kSave));
  EXPECT_EQ(folder.ReadIni(), SettingsText({.names = paths, .shown = "00"}));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 1u);
}

// A picture that vanished while the window was open: installing it fails,
// the picture is named as one that cannot be opened, without a question,
// and the window goes on. The settings file stays as it was: nothing was
// installed.
TEST(FailedCommand, InstallingAVanishedPictureLeavesTheWindowGoing) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string jpeg = folder.CopyFixture("colour.jpg", "a.jpg");
  const auto paths = AddPictures(folder, {"b.bmp"});
  folder.WriteIni(SettingsText({.frequence = 3, .names = {jpeg, paths[0]}, .shown = "00"}));
  // The preview reports the vanished picture, then the installation.
  const ExpectedBox vanished = PictureFailureBox(jpeg, kPictureCannotBeOpened);
  WindowRun run(folder, {.boxes = {vanished, vanished}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(DeleteFileA(jpeg.c_str()));
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_TRUE(run.Press(kSet));
  ASSERT_FALSE(run.Boxes().empty());
  for (const BoxSeen& box : run.Boxes()) {
    EXPECT_EQ(box.owner, run.MainWindow());
    EXPECT_EQ(box.icon, IconColour::Yellow);
  }
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(run.ListRows(), (std::vector<std::string>{jpeg, paths[0]}));
  EXPECT_EQ(ReadWallpaperSetting(), WallpaperSentinel::Value());
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 3, .names = {jpeg, paths[0]}, .shown = "00"}));
  EXPECT_EQ(run.Close(), 0u);
}

// The save at closing keeps the last-resort report: the window is gone, so
// nothing could go on after a box.
TEST(FailedCommand, ASaveThatFailsAtClosingEndsWithTheReport) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  const std::string content = SettingsText({.names = {paths[0]}, .shown = "0"});
  folder.WriteIni(content);
  WindowRun run(folder, {.boxes = {SaveQuestionBox(IDYES),
                                   FailureReportBoxAfter(kSavingListLine, "EFileError", "I/O error 32\\.")}});
  ASSERT_TRUE(run.WaitUntilReady());
  run.SetPathText(paths[1]);
  ASSERT_TRUE(run.Press(kAdd));
  FileHandle held = HoldOpen(folder.IniPath(), FILE_SHARE_READ);
  EXPECT_EQ(run.Close(), 1u);
  ASSERT_EQ(run.Boxes().size(), 2u);
  const BoxSeen& report = run.Boxes()[1];
  EXPECT_EQ(report.caption, "Application Error");
  EXPECT_EQ(report.owner, nullptr);
  EXPECT_TRUE(std::regex_match(report.text, std::regex(kSaveReportPattern))) << report.text;
  held.Reset();
  EXPECT_EQ(folder.ReadIni(), content);
}

}  // namespace
