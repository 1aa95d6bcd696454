// Pictures whose names the system's code page cannot spell: the list holds
// them by their short (8.3) names and keeps the names as the user wrote
// them in the settings file's Unicode section; what the user sees names
// each by its full name while its short name names the same file. Run
// under code page 1252 too, where Cyrillic names are such names.
#include <gtest/gtest.h>

#include <string>

#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/test_groups.h"

namespace {

// The short form of an existing path, as the system gives it (ASCII).
std::string ShortForm(const std::wstring& path) {
  wchar_t alias[MAX_PATH] = {};
  const DWORD got = GetShortPathNameW(path.c_str(), alias, MAX_PATH);
  return got > 0 && got < MAX_PATH ? std::string(alias, alias + got) : std::string();
}

// The text in Windows-1251, as the tests read a box's text.
std::string Cp1251(const std::wstring& text) {
  std::string bytes(text.size(), '\0');
  WideCharToMultiByte(1251, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                      static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

// A picture in the folder under a Cyrillic name, listed as the program
// lists it: by its short name, its full name in the Unicode section.
struct CyrillicPicture {
  std::wstring full;
  std::string alias;
  std::string UnicodeSection() const { return "[Unicode]\r\nFullName1=" + Utf8(full) + "\r\n"; }
};

CyrillicPicture AddCyrillicPicture(const ProgramFolder& folder, const std::wstring& name, const std::string& bytes) {
  CyrillicPicture picture{Wide(folder.Path()) + name, {}};
  WriteBytesWide(picture.full, bytes);
  picture.alias = ShortForm(picture.full);
  EXPECT_FALSE(picture.alias.empty());
  return picture;
}

}  // namespace

GROUPED_SUITE(kAlsoUnderCodePage1252, FullNames);

// The logon run asks about a picture it cannot show by the picture's full
// name, and writes the full name back with the list.
TEST(FullNames, ThePictureQuestionNamesTheFullName) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const CyrillicPicture broken =
      AddCyrillicPicture(folder, L"\u0417\u0430\u043a\u0430\u0442 \u0443 \u043c\u043e\u0440\u044f.jpg",
                         "\xFF\xD8 no picture after the start marker");
  folder.WriteIni(SettingsText({.lastChange = 0, .names = {broken.alias}, .shown = "0"}) + broken.UnicodeSection());

  ProgramRun run(folder, "-w", {.boxes = {PictureQuestionBox(Cp1251(broken.full), kDamagedPicture, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), SettingsText({.lastChange = TodayDayNumber(), .names = {broken.alias}, .shown = "1"}) +
                                  broken.UnicodeSection());
}

// A file renamed since the list was saved: its short name names nothing
// now, and the question names the short name the list holds.
TEST(FullNames, AFileRenamedMeanwhileIsNamedByItsShortName) {
  ProgramFolder folder;
  const CyrillicPicture renamed = AddCyrillicPicture(folder, L"\u0417\u0430\u043a\u0430\u0442.bmp", TinyBitmap());
  const std::string settings =
      SettingsText({.lastChange = TodayDayNumber(), .names = {renamed.alias}, .shown = "0"}) + renamed.UnicodeSection();
  folder.WriteIni(settings);
  ASSERT_TRUE(MoveFileW(renamed.full.c_str(), (Wide(folder.Path()) + L"\u0420\u0430\u0441\u0441\u0432\u0435\u0442.bmp").c_str()));

  ProgramRun run(folder, "-w", {.boxes = {MissingPicturesBox({renamed.alias}, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(), settings) << "nothing due, nothing written";
}

// The editor lists the picture by its full name, names it so in the path
// edit, the preview's label and the preview's report; a picture whose file
// was renamed since is asked about and listed by its short name.
TEST(FullNames, TheEditorListsAndReportsTheFullNameAndARenamedFileByItsShortName) {
  ProgramFolder folder;
  const CyrillicPicture broken = AddCyrillicPicture(folder, L"\u0417\u0430\u043a\u0430\u0442.jpg",
                                                    "\xFF\xD8 no picture after the start marker");
  const CyrillicPicture renamed = AddCyrillicPicture(folder, L"\u0420\u0430\u0441\u0441\u0432\u0435\u0442.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.lastChange = TodayDayNumber(), .names = {broken.alias, renamed.alias}, .shown = "00"}) +
                  "[Unicode]\r\nFullName1=" + Utf8(broken.full) + "\r\nFullName2=" + Utf8(renamed.full) + "\r\n");
  ASSERT_TRUE(MoveFileW(renamed.full.c_str(), (Wide(folder.Path()) + L"\u041d\u043e\u0447\u044c.bmp").c_str()));

  WindowRun editor(folder, {.boxes = {MissingPicturesBox({renamed.alias}, IDNO),
                                      PictureFailureBox(Cp1251(broken.full), kDamagedPicture)}});
  ASSERT_TRUE(editor.WaitUntilReady());
  const std::vector<std::string> rows = editor.ListRows();
  ASSERT_EQ(rows.size(), 2u);
  const int brokenRow = rows[0] == Cp1251(broken.full) ? 0 : 1;
  EXPECT_EQ(rows[static_cast<size_t>(brokenRow)], Cp1251(broken.full));
  EXPECT_EQ(rows[static_cast<size_t>(1 - brokenRow)], renamed.alias);
  ASSERT_TRUE(editor.SelectRow(brokenRow));
  ASSERT_TRUE(editor.Settle());
  EXPECT_EQ(editor.PathText(), Cp1251(broken.full));
  EXPECT_EQ(ControlText(editor.Control(0)), "[" + Cp1251(broken.full) + "]");
  EXPECT_EQ(editor.Close(), 0u);
  EXPECT_EQ(editor.Boxes().size(), 2u);
}
