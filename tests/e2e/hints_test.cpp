// The status bar follows the mouse as a user moves it over the real window.
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/x_input.h"

namespace {

std::string BarText(HWND bar) {
  wchar_t wide[256] = {};
  DWORD_PTR length = 0;
  // Only the characters the answer counts: across processes the rest of
  // the room comes back as it happens to be.
  if (!SendMessageTimeoutW(bar, WM_GETTEXT, 255, reinterpret_cast<LPARAM>(wide), SMTO_NORMAL, 5000, &length))
    length = 0;
  wide[length < 255 ? length : 255] = L'\0';
  char text[512] = {};
  WideCharToMultiByte(1251, 0, wide, -1, text, sizeof text, nullptr, nullptr);
  return text;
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
    run.WaitUntil([&] { return (seen = BarText(bar)) == text; }, 3000);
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
  ASSERT_TRUE(MoveMouse(OnScreen(main, {526, 339})));
  EXPECT_EQ(shows("Окно предварительного просмотра"), "Окно предварительного просмотра");
  ASSERT_TRUE(MoveMouse(OnScreen(main, {527, 339})));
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
  EXPECT_EQ(BarText(bar), "Выбор каталога для добавления фоновых изображений");

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}
