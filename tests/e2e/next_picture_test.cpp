// "Murivo.exe -next": the next picture now, chosen as the logon run chooses
// a due one, installed and applied at once, and recorded as today's change,
// whether or not one was due; with the editor open, the editor makes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/box_answerer.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"

namespace {

struct NextCase {
  const char* name;
  const char* argument;
  int daysSinceChange;  // today's day number minus LastChange; 5 days make a change due
  const char* shown;     // the flags of first, second, third before the run
  int installed;         // the position (from 0) the run must install
  const char* shownAfter;
};

const NextCase kNextCases[] = {
    // Nothing due: the one unshown picture, as a due change would take it.
    {"NothingDue", "-next", 1, "101", 1, "111"},
    {"SlashInCapitals", "/NEXT", 0, "110", 2, "111"},
    // A change due anyway makes no second change.
    {"ChangeDueAnyway", "-Next", 9, "011", 0, "111"},
    // Every picture shown: a new cycle begins with the first.
    {"AllShownBeginsANewCycle", "-next", 1, "111", 0, "100"},
};

void PrintTo(const NextCase& c, std::ostream* out) { *out << c.name; }

class NextPicture : public testing::TestWithParam<NextCase> {};

TEST_P(NextPicture, IsInstalledAtOnceAndRecordedAsTodaysChange) {
  const NextCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = {folder.AddFile("first.bmp", TinyBitmap()),
                                          folder.AddFile("second.bmp", TinyBitmap()),
                                          folder.AddFile("third.bmp", TinyBitmap())};
  folder.WriteIni(SettingsText(
      {.frequence = 5, .lastChange = TodayDayNumber() - c.daysSinceChange, .names = names, .shown = c.shown}));

  ProgramRun run(folder, c.argument);
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = names, .shown = c.shownAfter}));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(names[c.installed]));
  const std::vector<SystemParametersCall> calls = run.WallpaperCalls();
  ASSERT_EQ(calls.size(), 1u) << "applied at once";
  EXPECT_EQ(calls[0].wallpaperPath, names[c.installed]);
}

INSTANTIATE_TEST_SUITE_P(Table, NextPicture, testing::ValuesIn(kNextCases),
                         [](const testing::TestParamInfo<NextCase>& info) { return info.param.name; });

// The only unshown picture cannot be shown: it is named and asked about;
// kept (No), it is marked, and the cycle begins again with the picture
// that can.
TEST(NextPictureCommand, PassesOverAPictureThatCannotBeShown) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string broken = folder.AddFile("broken.jpg", "\xFF\xD8 no picture after the start marker");
  const std::string good = folder.AddFile("good.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = {broken, good}, .shown = "01"}));

  ProgramRun run(folder, "-next", {.boxes = {PictureQuestionBox(broken, kDamagedPicture, IDNO)}});
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_EQ(folder.ReadIni(),
            SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = {broken, good}, .shown = "11"}));
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(good));
}

// A list that holds nothing to show says so in one box, and what to do;
// the wallpaper stays. Pictures that cannot be shown are each asked about
// first (in the order drawn), and the box comes after the last.
TEST(NextPictureCommand, ANothingToShowSaysWhyAndWhatToDo) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string broken = folder.AddFile("broken.jpg", "\xFF\xD8 no picture after the start marker");
  const std::string text = folder.AddFile("text.png", "a text, not a picture");
  const std::string empty = SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1});
  const std::string onlyBroken =
      SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1, .names = {broken, text}, .shown = "00"});
  const struct {
    const char* name;
    std::string settings;
    int answer;  // to each picture's question
    std::vector<std::string> boxes;
    bool listedAfter;
  } cases[] = {
      {"an empty list", empty, IDOK, {kEmptyListText}, false},
      // Both kept (No): the run had nothing to show.
      {"only broken pictures, kept", onlyBroken, IDNO, {"?", "?", kNothingShowableText}, true},
      // Both taken off (Yes): the list is empty now.
      {"only broken pictures, taken off", onlyBroken, IDYES, {"?", "?", kEmptyListText}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.WriteIni(c.settings);
    const auto answer = [&](const BoxSeen& box) {
      return box.text.rfind(kPictureFailureHead, 0) == 0 ? c.answer : IDOK;
    };
    ProgramRun run(folder, "-next", {.answer = answer});
    EXPECT_EQ(run.WaitForExit(), 0u);
    EXPECT_TRUE(run.WallpaperCalls().empty());
    EXPECT_EQ(ReadWallpaperSetting(), sentinel.Value());
    std::string seen;
    for (const BoxSeen& box : run.Boxes()) seen += Describe(box) + "\n";
    ASSERT_EQ(run.Boxes().size(), c.boxes.size()) << seen;
    for (size_t k = 0; k + 1 < c.boxes.size(); ++k)
      EXPECT_EQ(run.Boxes()[k].text.rfind(kPictureFailureHead, 0), 0u) << run.Boxes()[k].text;
    EXPECT_EQ(run.Boxes().back().caption, "Murivo");
    EXPECT_EQ(run.Boxes().back().text, c.boxes.back());
    EXPECT_EQ(run.Boxes().back().buttons, static_cast<UINT>(MB_OK));
    EXPECT_EQ(folder.ReadIni().find(broken) != std::string::npos, c.listedAfter);
  }
}

// With the editor open, an empty list says so in the editor's own box.
TEST(NextPictureCommand, WithTheEditorOpenAnEmptyListSaysSoInTheEditor) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  folder.WriteIni(SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1}));
  WindowRun editor(folder, {.boxes = {EmptyListBox()}});
  ASSERT_TRUE(editor.WaitUntilReady());
  ProgramRun command(folder, "-next");
  EXPECT_EQ(command.WaitForExit(), 0u);
  EXPECT_TRUE(command.Boxes().empty()) << "the editor says it, not the command";
  EXPECT_TRUE(editor.WaitUntil([&] { return editor.Boxes().size() == 1; }, 10000));
  ASSERT_EQ(editor.Boxes().size(), 1u);
  EXPECT_EQ(editor.Boxes()[0].owner, editor.MainWindow());
  EXPECT_EQ(editor.Close(), 0u);
  EXPECT_EQ(ReadWallpaperSetting(), sentinel.Value());
}

// With the editor open, the command hands itself to the editor and ends:
// the change is made in the editor's own list, so what the editor holds
// and what the file says agree, and its closing writes back nothing older.
TEST(NextPictureCommand, WithTheEditorOpenTheEditorMakesTheChange) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::vector<std::string> names = {folder.AddFile("first.bmp", TinyBitmap()),
                                          folder.AddFile("second.bmp", TinyBitmap()),
                                          folder.AddFile("third.bmp", TinyBitmap())};
  folder.WriteIni(SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1, .names = names, .shown = "101"}));
  const std::string after =
      SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = names, .shown = "111"});

  WindowRun editor(folder);
  ASSERT_TRUE(editor.WaitUntilReady());
  ProgramRun command(folder, "-next");
  EXPECT_EQ(command.WaitForExit(), 0u);
  EXPECT_TRUE(command.Boxes().empty());
  EXPECT_TRUE(command.WallpaperCalls().empty()) << "the editor applies it, not the command";
  EXPECT_TRUE(editor.WaitUntil([&] { return folder.ReadIni() == after; }, 10000)) << folder.ReadIni();
  ASSERT_TRUE(editor.Settle());
  const std::vector<SystemParametersCall> calls = editor.WallpaperCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].wallpaperPath, names[1]);
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(names[1]));

  EXPECT_EQ(editor.Close(), 0u);
  EXPECT_TRUE(editor.Boxes().empty()) << "nothing is left unsaved";
  EXPECT_EQ(folder.ReadIni(), after) << "the closing writes back nothing older";
}

}  // namespace
