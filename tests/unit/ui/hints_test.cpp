#include "ui/hints.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/rotation/session.h"
#include "support/editor_windows.h"
#include "ui/window_state.h"
#include "support/test_groups.h"

namespace {

// A bar text no hint has: where it survives a call, nothing was written.
const char kUntouched[] = "untouched";

class Hints : public ::testing::Test {
 protected:
  void SetUp() override {
    Window().Session = RotationSession();
    window_ = std::make_unique<EditorWindows>();
  }
  void TearDown() override { window_.reset(); }
  std::string Bar() const { return window_->StatusText(); }
  void MarkBar() const { SetWindowTextA(Window().StatusBar, kUntouched); }

  std::unique_ptr<EditorWindows> window_;
};

}  // namespace

GROUPED_SUITE(kRunsAlone, Hints);

TEST_F(Hints, EachButtonShowsItsOwnHint) {
  const struct {
    HWND* button;
    int id;
    const char* text;
  } cases[] = {
      {&Window().AddButton, 1, "Добавить указанный путь в список"},
      {&Window().DeleteButton, 2, "Удалить выбранный путь из списка"},
      {&Window().SaveButton, 3, "Сохранить изменения"},
      {&Window().ViewButton, 4, "Просмотр изображения на весь экран"},
      {&Window().SetButton, 5, "Установить на рабочий стол Windows"},
      {&Window().SettingsButton, 6, "Изменить установки"},
      {&Window().BrowseButton, 8, "Выбор каталога для добавления фоновых изображений"},
  };
  for (const auto& c : cases) {
    UpdateHint(*c.button, 0, 0, false);
    EXPECT_EQ(Bar(), c.text);
    EXPECT_EQ(Window().HintId, c.id);
    EXPECT_TRUE(Window().HintShown);
  }
}

TEST_F(Hints, ThePreviewBoxHasExclusiveRightAndBottomEdges) {
  const struct {
    int x, y;
    bool inside;
  } points[] = {{325, 188, true}, {526, 339, true}, {527, 200, false}, {400, 340, false},
                {324, 200, false}, {400, 187, false}, {450, 260, true}};
  for (const auto& p : points) {
    UpdateHint(Window().Main, p.x, p.y, true);
    EXPECT_EQ(Bar(), p.inside ? "Окно предварительного просмотра" : "") << p.x << ", " << p.y;
    EXPECT_EQ(Window().HintId, p.inside ? 7 : 0) << p.x << ", " << p.y;
    EXPECT_EQ(Window().HintShown, p.inside) << p.x << ", " << p.y;
  }
}

TEST_F(Hints, AHintIsLoadedOnceWhileTheMouseStays) {
  UpdateHint(Window().Main, 400, 250, true);
  MarkBar();
  UpdateHint(Window().Main, 401, 251, true);
  UpdateHint(Window().Main, 526, 339, true);
  EXPECT_EQ(Bar(), kUntouched);

  UpdateHint(Window().AddButton, 0, 0, false);
  MarkBar();
  UpdateHint(Window().AddButton, 0, 0, false);
  EXPECT_EQ(Bar(), kUntouched);
}

TEST_F(Hints, WindowsWithoutAHintKeepTheHintShown) {
  HWND list = CreateWindowExA(0, "listbox", nullptr, WS_CHILD | WS_VISIBLE, 10, 50, 305, 300, Window().Main,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  UpdateHint(Window().DeleteButton, 0, 0, false);
  for (HWND other : {list, Window().StatusBar, Window().Main}) {
    UpdateHint(other, 0, 0, false);
    EXPECT_EQ(Bar(), "Удалить выбранный путь из списка");
    EXPECT_EQ(Window().HintId, 2);
  }
  DestroyWindow(list);
}

TEST_F(Hints, FromTheAddButtonAcrossTheBackgroundToTheDeleteButton) {
  // At the start the bar is empty, and the background changes nothing.
  UpdateHint(Window().Main, 0, 0, false);
  EXPECT_EQ(Bar(), "");
  EXPECT_FALSE(Window().HintShown);

  // The messages the walk brings, in the order the system sends them.
  UpdateHint(Window().AddButton, 0, 0, false);
  EXPECT_EQ(Bar(), "Добавить указанный путь в список");
  UpdateHint(Window().Main, 0, 0, false);
  EXPECT_EQ(Bar(), "Добавить указанный путь в список");
  UpdateHint(Window().Main, 380, 45, true);
  EXPECT_EQ(Bar(), "");
  EXPECT_EQ(Window().HintId, 0);
  EXPECT_FALSE(Window().HintShown);

  // Emptied once: more background moves do not write the bar again.
  MarkBar();
  UpdateHint(Window().Main, 370, 47, true);
  EXPECT_EQ(Bar(), kUntouched);

  UpdateHint(Window().DeleteButton, 0, 0, false);
  EXPECT_EQ(Bar(), "Удалить выбранный путь из списка");
  EXPECT_EQ(Window().HintId, 2);
}
