// "Murivo.exe -next" while the editor is open, as hostile runs met it: in
// the middle of the editor's own question, beside its unsaved edits, from
// a copy in another folder, and while the editor closes. The command is
// the editor's own only where the editor can make it; every change asked
// for is made once, and the list loses exactly what the user took off.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/whole_files.h"
#include "support/window_less_runs.h"

namespace {

// A file that begins as a PNG picture and ends there: 38 bytes.
std::string CutPng() { return std::string("\x89PNG\r\n\x1A\n", 8) + std::string(30, '\x07'); }

// A -next command run to its end, without the debugger; its exit code.
DWORD NextCommand(const ProgramFolder& folder) {
  ProgramRun command(folder, "-next", {.traceSystemParameters = false});
  return command.WaitForExit();
}

// The names of a settings file, or nothing for one that is not whole.
std::vector<std::string> NamesOf(const std::string& content) {
  const std::optional<Settings> settings = WholeSettings(content);
  return settings ? settings->names : std::vector<std::string>{};
}

// The change is recorded: the settings file, written last, has today's
// date (the lists here begin with yesterday's).
bool ChangeRecorded(const ProgramFolder& folder) {
  return folder.ReadIni().find("\r\nLastChange=" + std::to_string(TodayDayNumber()) + "\r\n") != std::string::npos;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The editor asks about the first pictures, which cannot be shown, one by
// one; while its first box (and, in some rounds, its third) is up, more
// commands come. A command that meets a change under way is that change:
// it adds no box and no change. Each Yes takes off exactly the picture its
// box names, and the good pictures stay.
TEST(FaultSuite, ANextPictureMeetingTheEditorsQuestionTakesOffOnlyWhatWasNamed) {
  WallpaperSentinel sentinel;
  const struct {
    const char* name;
    std::vector<int> answers;   // for the four boxes, in order
    std::vector<int> commands;  // more commands at each box (none past the end)
  } rounds[] = {
      {"every box Yes, two more commands at the first", {IDYES, IDYES, IDYES, IDYES}, {2}},
      {"Yes and No, three more at the first", {IDYES, IDNO, IDYES, IDNO}, {3}},
      {"No and Yes, two at the first and one at the third", {IDNO, IDYES, IDNO, IDYES}, {2, 0, 1}},
      {"every box No, three more at the second", {IDNO, IDNO, IDNO, IDNO}, {0, 3}},
  };
  int tried = 0, crashes = 0, hangs = 0, lost = 0;
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.name);
    ++tried;
    ProgramFolder folder;
    std::vector<std::string> names;
    for (int k = 1; k <= 4; ++k) names.push_back(folder.AddFile("cut" + std::to_string(k) + ".png", CutPng()));
    const std::string first = folder.AddFile("good1.bmp", TinyBitmap()), second = folder.AddFile("good2.bmp", TinyBitmap());
    names.push_back(first);
    names.push_back(second);
    // The good pictures shown: the change draws the cut ones first.
    folder.WriteIni(SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1, .names = names, .shown = "000011"}));

    std::vector<std::string> named, takenOff;
    int extraExits = 0;
    WindowRun editor(folder, {.answer = [&](const BoxSeen& box) {
                                const size_t k = named.size();
                                named.push_back(box.text);
                                if (k < round.commands.size())
                                  for (int c = 0; c < round.commands[k]; ++c) extraExits += NextCommand(folder) == 0;
                                const int answer = k < round.answers.size() ? round.answers[k] : IDNO;
                                for (const std::string& name : names)
                                  if (answer == IDYES && box.text == PictureFailureText(name, kDamagedPicture, true))
                                    takenOff.push_back(name);
                                return answer;
                              }});
    ASSERT_TRUE(editor.WaitUntilReady());
    EXPECT_EQ(NextCommand(folder), 0u);
    // The change is over once it is recorded and the editor has handled
    // everything sent to it; a good picture is the wallpaper.
    EXPECT_TRUE(editor.WaitUntil([&] { return ChangeRecorded(folder); }));
    EXPECT_TRUE(ReadWallpaperSetting() == StringValue(first) || ReadWallpaperSetting() == StringValue(second));
    ASSERT_TRUE(editor.Settle());
    int extra = 0;
    for (int c : round.commands) extra += c;
    EXPECT_EQ(extraExits, extra);
    EXPECT_EQ(named.size(), 4u) << "boxes: each picture that cannot be shown is named once";
    std::vector<std::string> expected;
    for (const std::string& name : names)
      if (std::find(takenOff.begin(), takenOff.end(), name) == takenOff.end()) expected.push_back(name);
    const std::vector<std::string> rows = editor.ListRows(), saved = NamesOf(folder.ReadIni());
    EXPECT_EQ(Sorted(rows), Sorted(expected));
    EXPECT_EQ(saved, expected);
    const bool whole = Sorted(rows) == Sorted(expected) && saved == expected && named.size() == 4;
    EXPECT_EQ(editor.Close(), 0u);
    crashes += editor.ExitCode() != 0;
    lost += !whole;
  }
  PrintFigures("the next picture meeting the editor's question", tried, crashes, hangs, lost);
  EXPECT_EQ(lost, 0);
}

// The editor holds a row deleted and not saved. The command changes the
// wallpaper and the rotation's state over the list as the file holds it;
// the deletion stays the editor's, unsaved, and the closing asks.
TEST(FaultSuite, ANextPictureLeavesTheEditorsUnsavedEditsToTheEditor) {
  WallpaperSentinel sentinel;
  for (const int press : {IDNO, IDYES}) {
    SCOPED_TRACE(press == IDYES ? "saved at the closing" : "not saved at the closing");
    ProgramFolder folder;
    const std::vector<std::string> names = {folder.AddFile("a.bmp", TinyBitmap()),
                                            folder.AddFile("b.bmp", TinyBitmap()),
                                            folder.AddFile("c.bmp", TinyBitmap())};
    folder.WriteIni(SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1, .names = names, .shown = "000"}));
    WindowRun editor(folder, {.boxes = {SureToDeleteBox(IDYES), SaveQuestionBox(press)}});
    ASSERT_TRUE(editor.WaitUntilReady());
    ASSERT_TRUE(editor.SelectRow(2) && editor.Press(IDC_DELETE));
    ASSERT_EQ(editor.ListRows(), (std::vector<std::string>{names[0], names[1]}));

    EXPECT_EQ(NextCommand(folder), 0u);
    EXPECT_TRUE(editor.WaitUntil([&] { return ChangeRecorded(folder); }));
    ASSERT_TRUE(editor.Settle());
    std::string installed;
    for (const std::string& name : names)
      if (ReadWallpaperSetting() == StringValue(name)) installed = name;
    // The file's list, with the change: one picture shown, today's date.
    std::string shown = "000";
    for (size_t k = 0; k < names.size(); ++k)
      if (names[k] == installed) shown[k] = '1';
    EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = names, .shown = shown}));
    EXPECT_EQ(editor.ListRows(), (std::vector<std::string>{names[0], names[1]}));

    EXPECT_EQ(editor.Close(), 0u);
    if (press == IDYES) {
      // The editor's list, with the change's flags.
      EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 5,
                                                .lastChange = TodayDayNumber(),
                                                .names = {names[0], names[1]},
                                                .shown = shown.substr(0, 2)}));
    } else {
      EXPECT_EQ(NamesOf(folder.ReadIni()), names);
    }
  }
}

// The editor of one copy is open; a copy in another folder asks for the
// next picture. The command is not that editor's: it makes the change in
// its own folder, and the editor's list and file stay as they were.
TEST(FaultSuite, ANextPictureOfOneCopyLeavesAnotherCopysEditorAlone) {
  WallpaperSentinel sentinel;
  ProgramFolder mine, other;
  const std::vector<std::string> myNames = {mine.AddFile("mine1.bmp", TinyBitmap()), mine.AddFile("mine2.bmp", TinyBitmap())};
  const std::vector<std::string> otherNames = {other.AddFile("other1.bmp", TinyBitmap()),
                                               other.AddFile("other2.bmp", TinyBitmap())};
  mine.WriteIni(SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1, .names = myNames, .shown = "01"}));
  const std::string otherList =
      SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1, .names = otherNames, .shown = "01"});
  other.WriteIni(otherList);

  WindowRun editor(other);
  ASSERT_TRUE(editor.WaitUntilReady());
  ProgramRun command(mine, "-next");
  EXPECT_EQ(command.WaitForExit(), 0u);
  EXPECT_TRUE(command.Boxes().empty());
  ASSERT_TRUE(editor.Settle());
  // The change is the command's own, in its own folder.
  ASSERT_EQ(command.WallpaperCalls().size(), 1u);
  EXPECT_EQ(command.WallpaperCalls()[0].wallpaperPath, myNames[0]);
  EXPECT_EQ(mine.ReadIni(), SettingsText({.frequence = 5, .lastChange = TodayDayNumber(), .names = myNames, .shown = "11"}));
  EXPECT_TRUE(editor.WallpaperCalls().empty());
  EXPECT_EQ(other.ReadIni(), otherList);
  EXPECT_EQ(editor.Close(), 0u);
  EXPECT_TRUE(editor.Boxes().empty()) << "the editor was changed";
  EXPECT_EQ(other.ReadIni(), otherList);
}

// Commands that come while the editor closes (its question whether to save
// is up) are not lost: each is made, by the editor or, once it has
// closed, by the command itself, each over the change before it.
TEST(FaultSuite, NextPicturesPostedWhileTheEditorClosesAreEachMade) {
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  std::vector<std::string> names;
  for (int k = 1; k <= 6; ++k) names.push_back(folder.AddFile("p" + std::to_string(k) + ".bmp", TinyBitmap()));
  folder.WriteIni(SettingsText({.frequence = 5, .lastChange = TodayDayNumber() - 1, .names = names, .shown = "000000"}));
  // The commands start the moment the question is up, and the question is
  // answered (No: the deletion is not saved) with them under way.
  std::vector<std::unique_ptr<ProgramRun>> commands;
  WindowRun editor(folder, {.answer = [&](const BoxSeen& box) {
                              if (box.text != kSaveQuestionText) return IDYES;  // the deletion's
                              for (int c = 0; c < 5; ++c)
                                commands.push_back(std::make_unique<ProgramRun>(folder, "-next", RunOptions{.traceSystemParameters = false}));
                              return IDNO;
                            }});
  ASSERT_TRUE(editor.WaitUntilReady());
  ASSERT_TRUE(editor.SelectRow(0) && editor.Press(IDC_DELETE));
  EXPECT_EQ(editor.Close(), 0u);
  ASSERT_EQ(commands.size(), 5u);
  for (const std::unique_ptr<ProgramRun>& command : commands) EXPECT_EQ(command->WaitForExit(), 0u);
  const std::optional<Settings> settings = WholeSettings(folder.ReadIni());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->names, names) << "the deletion was not saved";
  EXPECT_EQ(std::count(settings->shown.begin(), settings->shown.end(), '1'), 5) << settings->shown;
  EXPECT_NE(folder.ReadIni().find("LastChange=" + std::to_string(TodayDayNumber()) + "\r\n"), std::string::npos);
}

}  // namespace
