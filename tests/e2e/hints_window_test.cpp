// The status bar follows the mouse as a user moves it over the real window.
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/test_groups.h"
#include "ui/preview_box.h"

namespace {

std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The mouse moved to a point of the screen, jumping there or, in steps,
// as a hand moves it.
POINT lastMouse = {-1, -1};
bool MoveMouse(POINT to, bool inSteps = false) {
  std::string moves;
  if (inSteps && lastMouse.x >= 0) {
    const int steps = 8;
    for (int i = 1; i < steps; ++i)
      moves += "mousemove " +
               At({lastMouse.x + (to.x - lastMouse.x) * i / steps, lastMouse.y + (to.y - lastMouse.y) * i / steps}) +
               " sleep 0.03 ";
  }
  lastMouse = to;
  return RealInput(moves + "mousemove " + At(to));
}

POINT OnScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

POINT CentreOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

GROUPED_SUITE(kAlsoUnderCodePage1252, HintsWindow);

TEST(HintsWindow, FollowTheMouseFromTheAddButtonAcrossTheBackgroundToTheDeleteButton) {
  ProgramFolder folder;
  folder.WriteIni(kDefaultSettingsText);
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND bar = run.ChildOfClass("msctls_statusbar32");
  ASSERT_NE(bar, nullptr);
  HWND main = run.MainWindow();
  auto shows = [&](const std::string& text) {
    std::string seen;
    run.WaitUntil([&] { return (seen = ControlText(bar)) == text; }, 3000);
    return seen;
  };

  // Somewhere outside the window first: at the start the bar is empty.
  ASSERT_TRUE(MoveMouse({5, 5}));
  EXPECT_EQ(shows(""), "");

  ASSERT_TRUE(MoveMouse(CentreOf(run.Control(IDC_ADD)), true));
  EXPECT_EQ(shows("Добавить указанный путь в список"), "Добавить указанный путь в список");
  // Between the Add and the Delete buttons: bare background.
  ASSERT_TRUE(MoveMouse(OnScreen(main, {405, 44}), true));
  EXPECT_EQ(shows(""), "");
  ASSERT_TRUE(MoveMouse(CentreOf(run.Control(IDC_DELETE)), true));
  EXPECT_EQ(shows("Удалить выбранный путь из списка"), "Удалить выбранный путь из списка");

  // Into the preview box, whose edges are its first and last pixels.
  ASSERT_TRUE(MoveMouse(OnScreen(main, {400, 250}), true));
  EXPECT_EQ(shows("Окно предварительного просмотра"), "Окно предварительного просмотра");
  ASSERT_TRUE(MoveMouse(OnScreen(main, {PreviewFrame.right - 1, PreviewFrame.bottom - 1})));
  EXPECT_EQ(shows("Окно предварительного просмотра"), "Окно предварительного просмотра");
  ASSERT_TRUE(MoveMouse(OnScreen(main, {PreviewFrame.right, PreviewFrame.bottom - 1})));
  EXPECT_EQ(shows(""), "");

  // From a button straight onto the path edit, with no background touched
  // between: the hint stays.
  ASSERT_TRUE(MoveMouse(CentreOf(run.Control(IDC_BROWSE)), true));
  EXPECT_EQ(shows("Выбор каталога для добавления фоновых изображений"),
            "Выбор каталога для добавления фоновых изображений");
  RECT browse, edit;
  GetWindowRect(run.Control(IDC_BROWSE), &browse);
  GetWindowRect(run.Control(WindowRun::kPathId), &edit);
  ASSERT_TRUE(MoveMouse({browse.left + 1, (browse.top + browse.bottom) / 2}));
  ASSERT_TRUE(MoveMouse({edit.right - 3, (browse.top + browse.bottom) / 2}));
  run.WaitUntil([] { return false; }, 300);
  EXPECT_EQ(ControlText(bar), "Выбор каталога для добавления фоновых изображений");

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}
