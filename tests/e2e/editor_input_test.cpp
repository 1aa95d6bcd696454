// The editor in a user's hands: a long path typed key by key, the keyboard
// going on where it was after a message box, and a second showing of the
// window. Real keys and clicks through the X server.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/screen.h"
#include "support/test_groups.h"
#include "support/typed_keys.h"

namespace {

// Wine opens a Cyrillic file name only where a Linux locale for the ANSI
// code page exists (Windows always does): without one that case skips.
std::string AddCyrillicFile(const ProgramFolder& folder, const std::string& name) {
  try {
    return folder.AddFile(name, TinyBitmap());
  } catch (const std::runtime_error&) {
    return {};
  }
}

// A name that makes the whole path `length` characters long.
std::string NameOfLength(const ProgramFolder& folder, const std::string& stem, size_t length) {
  std::string name;
  while (folder.Path().size() + name.size() + 4 < length) name += stem;
  name.resize(length - folder.Path().size() - 4);
  return name + ".bmp";
}

}  // namespace

// Types the path into the edit and presses Enter: only Enter adds it.
void TypeAndAdd(WindowRun& run, const std::string& path, size_t rowsBefore) {
  ASSERT_GE(path.size(), 100u);
  ASSERT_TRUE(ClickOn(run.Control(WindowRun::kPathId)));
  // The keys reach the edit when the program next reads its input.
  ASSERT_TRUE(TypeInto(run, path)) << run.PathText();
  EXPECT_TRUE(run.Boxes().empty()) << "something was added while the path was typed";
  EXPECT_EQ(run.ListRows().size(), rowsBefore) << "added before Enter";
  ASSERT_TRUE(RealInput("key Return"));
  EXPECT_TRUE(run.WaitUntil([&] { return run.ListRows().size() == rowsBefore + 1; }, 10000)) << "no add at Enter";
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(run.PathText(), path);
}

GROUPED_SUITE(kRunsAlone, TypedPath);

// Typed to the edit's right edge and far beyond, a path is still one line
// being typed.
TEST(TypedPath, APathOfAnyLengthIsTypedWholeAndAddedAtEnter) {
  ProgramFolder folder;
  const std::string path = folder.AddFile(NameOfLength(folder, "long_picture_name_", 140), TinyBitmap());
  folder.WriteIni(SettingsText({}));
  WindowRun run(folder, {.boxes = {SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());
  TypeAndAdd(run, path, 0);
  EXPECT_EQ(run.ListRows(), std::vector<std::string>{path});
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 1u) << "the add is an unsaved change";
}

TEST(TypedPath, ALongCyrillicPathToo) {
  ProgramFolder folder;
  const std::string path = AddCyrillicFile(folder, NameOfLength(folder, "длинное_имя_картинки_", 110));
  if (path.empty()) GTEST_SKIP() << "Wine cannot create Cyrillic file names here";
  folder.WriteIni(SettingsText({}));
  // Wine takes a Cyrillic letter that xdotool types only where the X
  // server's keyboard has a Russian group, as a Russian user's has: the
  // test session gives its own X server one. On a display without it the
  // letters do not arrive (xdotool maps each to a spare key for the moment
  // of the press), and the case says so and skips.
  {
    WindowRun probe(folder);
    ASSERT_TRUE(probe.WaitUntilReady());
    ASSERT_TRUE(ClickOn(probe.Control(WindowRun::kPathId)));
    const bool cyrillicKeys = TypeInto(probe, "ж");
    probe.SetPathText("");
    EXPECT_EQ(probe.Close(), 0u);
    if (!cyrillicKeys) GTEST_SKIP() << "no Cyrillic key input from xdotool under this X server";
  }
  WindowRun run(folder, {.boxes = {SaveQuestionBox(IDNO)}});
  ASSERT_TRUE(run.WaitUntilReady());
  TypeAndAdd(run, path, 0);
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 1u) << "the add is an unsaved change";
}

GROUPED_SUITE(kRunsAlone, KeyboardAfterABox);

// After a box, the keys go on to the control that had them: the path edit
// after a refused add, the list after a preview that failed.
TEST(KeyboardAfterABox, GoesOnWhereItWas) {
  ProgramFolder folder;
  const std::string a = folder.AddFile("a.bmp", TinyBitmap());
  const std::string bad = folder.AddFile("b.jpg", "\xFF\xD8 no picture after the start marker");
  const std::string c = folder.AddFile("c.bmp", TinyBitmap());
  const std::string d = folder.AddFile("d.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.names = {a, bad, c}, .shown = "000"}));
  // The keys are what this test follows, not the wallpaper calls: the run
  // is not traced. Under Wine 8 a traced run of these steps ends with
  // STATUS_DEBUGGER_INACTIVE (0xC0000354) after the preview's box, as if
  // its debugger had gone, depending on how the executable is laid out;
  // untraced it goes on as a user's does.
  WindowRun run(folder, {.boxes = {MissingFileBox(), PictureFailureBox(bad, kDamagedPicture),
                                   SaveQuestionBox(IDNO)}, .traceSystemParameters = false});
  ASSERT_TRUE(run.WaitUntilReady());

  // A typo in the typed path: the box, then Backspace and Enter mend it.
  ASSERT_TRUE(ClickOn(run.Control(WindowRun::kPathId)));
  ASSERT_TRUE(TypeInto(run, d + "x")) << run.PathText();
  ASSERT_TRUE(RealInput("key Return"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.Boxes().size() == 1; }, 10000));
  ASSERT_TRUE(run.Settle());
  ASSERT_TRUE(RealInput("key BackSpace Return"));
  EXPECT_TRUE(run.WaitUntil([&] { return run.ListRows().size() == 4; }, 10000)) << "the keys after the box were lost";
  EXPECT_EQ(run.Boxes().size(), 1u);

  // Down onto a picture that does not decode: its box, then Down goes on.
  const RECT list = WindowRect(run.Control(WindowRun::kListId));
  ASSERT_TRUE(RealInput("mousemove " + std::to_string(list.left + 40) + " " + std::to_string(list.top + 8) +
                        " click 1"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.Selection() == 0; }, 10000));
  ASSERT_TRUE(RealInput("key Down"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.Boxes().size() == 2; }, 10000)) << "the damaged picture gave no box";
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Selection(), 1);
  ASSERT_TRUE(RealInput("key Down"));
  EXPECT_TRUE(run.WaitUntil([&] { return run.Selection() == 2; }, 10000)) << "the key after the box was lost";
  EXPECT_EQ(run.PathText(), c);

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 3u);
}

// Hidden and shown again, the window lists every name once.
TEST(ShownAgain, TheListIsReadOnce) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  folder.WriteIni(SettingsText({.names = paths, .shown = "00"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  ShowWindow(run.MainWindow(), SW_HIDE);
  ShowWindow(run.MainWindow(), SW_SHOW);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.ListRows(), paths);
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

namespace {

// The rows of the list box drawn in the selection's colour, from the top.
std::vector<int> LitRows(HWND list) {
  const RECT area = WindowRect(list);
  const Pixels shot = CaptureScreenArea(area);
  const COLORREF lit = GetSysColor(COLOR_HIGHLIGHT);
  const Rgb highlight = {GetRValue(lit), GetGValue(lit), GetBValue(lit)};
  DWORD_PTR height = 0;
  SendMessageTimeoutW(list, LB_GETITEMHEIGHT, 0, 0, SMTO_NORMAL, 5000, &height);
  std::vector<int> rows;
  if (shot.width == 0 || height == 0) return rows;
  for (int row = 0; (row + 1) * static_cast<int>(height) + 2 < shot.height; ++row) {
    const int y = 2 + row * static_cast<int>(height) + static_cast<int>(height) / 2;
    int count = 0;
    for (int x = 2; x < shot.width - 20; ++x) count += shot.At(x, y) == highlight;
    if (count > shot.width / 4) rows.push_back(row);
  }
  return rows;
}

}  // namespace

// A picture that fails in the preview, chosen with the mouse: its box,
// and afterwards one row lit, the failed one, and the mouse moving over
// the list changes nothing.
TEST(KeyboardAfterABox, AFailedPreviewLeavesOneRowLit) {
  ProgramFolder folder;
  const std::string a = folder.AddFile("a.bmp", TinyBitmap());
  const std::string bad = folder.AddFile("b.jpg", "\xFF\xD8 no picture after the start marker");
  const std::string c = folder.AddFile("c.bmp", TinyBitmap());
  folder.WriteIni(SettingsText({.names = {a, bad, c}, .shown = "000"}));
  WindowRun run(folder, {.boxes = {PictureFailureBox(bad, kDamagedPicture)}});
  ASSERT_TRUE(run.WaitUntilReady());
  HWND list = run.Control(WindowRun::kListId);
  const RECT rect = WindowRect(list);
  DWORD_PTR height = 0;
  SendMessageTimeoutW(list, LB_GETITEMHEIGHT, 0, 0, SMTO_NORMAL, 5000, &height);
  auto rowAt = [&](int row) {
    return std::to_string(rect.left + 40) + " " + std::to_string(rect.top + 2 + row * static_cast<int>(height) + 4);
  };
  ASSERT_TRUE(RealInput("mousemove " + rowAt(0) + " click 1"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.Selection() == 0; }, 10000));
  ASSERT_TRUE(RealInput("mousemove " + rowAt(1) + " click 1"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.Boxes().size() == 1; }, 10000)) << "the damaged picture gave no box";
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Selection(), 1);
  EXPECT_EQ(LitRows(list), std::vector<int>{1});
  ASSERT_TRUE(RealInput("mousemove " + rowAt(2) + " sleep 0.3 mousemove " + rowAt(0)));
  ASSERT_TRUE(run.Settle());
  run.WaitUntil([] { return false; }, 500);
  EXPECT_EQ(run.Selection(), 1) << "the mouse alone moved the selection";
  EXPECT_EQ(LitRows(list), std::vector<int>{1});
  EXPECT_EQ(run.Close(), 0u);
}
