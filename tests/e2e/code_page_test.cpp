// The program's texts read the same whatever the system's code page. The
// end-to-end tests of its windows, boxes, hints and dialogs run a second
// time under a locale whose ANSI code page is 1252 (those marked
// kAlsoUnderCodePage1252, their CTest names ending in @1252); these pin
// what that run relies on, and that a box mixing the program's text with a
// path shows each by its own code page.
//
// Wine is not Windows here: it takes each process's ANSI code page from
// the Unix locale it was started under, which the program inherits from
// the test; Windows takes it from the system's setting for non-Unicode
// programs. Wine 8 cannot be given code page 65001 at all; the PE check
// covers that (no ANSI display call is left, imported or named).
//
// These runs read texts, not pixels. The main window's controls are drawn
// in the system's default font (the program sets none) and the dialogs
// name "MS Sans Serif" (res/murivo.rc): whether these draw Cyrillic on a
// Western Windows cannot be seen under Wine, whose fonts are its own and
// not a Western Windows's.
#include <gtest/gtest.h>

#include <string>

#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/test_groups.h"

GROUPED_SUITE(kAlsoUnderCodePage1252, CodePage);

TEST(CodePage, OfTheTestIsTheOneItsLocaleNames) {
  char locale[64] = {};
  GetEnvironmentVariableA("LC_ALL", locale, sizeof locale);
  const std::string name = locale;
  const UINT expected = name.rfind("en_US", 0) == 0 ? 1252u : name.rfind("ru_RU", 0) == 0 ? 1251u : 0u;
  ASSERT_NE(expected, 0u) << "a locale the tests do not know: " << name;
  EXPECT_EQ(GetACP(), expected) << name;
}

// A missing picture whose name holds the byte E9: under 1251 the letter
// "й", under 1252 "é". The question's own text reads the same under both.
// No change is due: the answer leaves everything as it was.
TEST(CodePage, TheMissingPicturesQuestionShowsEachPartByItsOwnCodePage) {
  ProgramFolder folder;
  const std::string gone = "C:\\nowhere\\caf\xE9.bmp";
  const std::string settings = SettingsText({.lastChange = TodayDayNumber(), .names = {gone}, .shown = "0"});
  folder.WriteIni(settings);
  std::wstring shown;
  ProgramRun* self = nullptr;
  // The letter has no place in Windows-1251 under 1252: the declared box
  // leaves it open, and the text as shown is compared below.
  const ExpectedBox question = {
      "Murivo",
      Matching(LiteralPattern(kMissingPicturesHead + std::string("C:\\nowhere\\caf")) + "." +
               LiteralPattern(".bmp\rУдалить их из списка ?")),
      MB_YESNO, IDNO};
  ProgramRun run(folder, "-w", {.boxes = {question}, .onBox = [&](const BoxSeen&) {
                                  if (HWND box = self ? FindBoxOfProcess(self->ProcessId()) : nullptr)
                                    shown = ShownText(GetDlgItem(box, 0xFFFF));
                                }});
  self = &run;
  EXPECT_EQ(run.WaitForExit(), 0u);
  ASSERT_EQ(run.Boxes().size(), 1u);

  EXPECT_EQ(shown, Wide(1251, kMissingPicturesHead) + Wide(GetACP(), gone) + L"\r" +
                       Wide(1251, "Удалить их из списка ?"));
  EXPECT_NE(shown.find(GetACP() == 1252 ? L"caf\u00E9" : L"caf\u0439"), std::wstring::npos);
  EXPECT_EQ(folder.ReadIni(), settings);
}
