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
    window_ = std::make_unique<EditorWindows>();
  }
  void TearDown() override { window_.reset(); }
  std::string Bar() const { return window_->StatusText(); }
  void MarkBar() const { SetWindowTextA(Parts().StatusBar, kUntouched); }
  WindowState& Parts() const { return window_->Parts(); }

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
      {&Parts().AddButton, 1, "Добавить указанный путь в список"},
      {&Parts().DeleteButton, 2, "Удалить выбранный путь из списка"},
      {&Parts().SaveButton, 3, "Сохранить изменения"},
      {&Parts().ViewButton, 4, "Просмотр изображения на весь экран"},
      {&Parts().SetButton, 5, "Установить на рабочий стол Windows"},
      {&Parts().SettingsButton, 6, "Изменить установки"},
      {&Parts().BrowseButton, 8, "Выбор каталога для добавления фоновых изображений"},
  };
  for (const auto& c : cases) {
    UpdateHint(Parts(), *c.button, 0, 0, false);
    EXPECT_EQ(Bar(), c.text);
    EXPECT_EQ(Parts().HintId, c.id);
    EXPECT_TRUE(Parts().HintShown);
  }
}

TEST_F(Hints, ThePreviewBoxHasExclusiveRightAndBottomEdges) {
  const struct {
    int x, y;
    bool inside;
  } points[] = {{325, 188, true}, {526, 339, true}, {527, 200, false}, {400, 340, false},
                {324, 200, false}, {400, 187, false}, {450, 260, true}};
  for (const auto& p : points) {
    UpdateHint(Parts(), Parts().Main, p.x, p.y, true);
    EXPECT_EQ(Bar(), p.inside ? "Окно предварительного просмотра" : "") << p.x << ", " << p.y;
    EXPECT_EQ(Parts().HintId, p.inside ? 7 : 0) << p.x << ", " << p.y;
    EXPECT_EQ(Parts().HintShown, p.inside) << p.x << ", " << p.y;
  }
}

TEST_F(Hints, AHintIsLoadedOnceWhileTheMouseStays) {
  UpdateHint(Parts(), Parts().Main, 400, 250, true);
  MarkBar();
  UpdateHint(Parts(), Parts().Main, 401, 251, true);
  UpdateHint(Parts(), Parts().Main, 526, 339, true);
  EXPECT_EQ(Bar(), kUntouched);

  UpdateHint(Parts(), Parts().AddButton, 0, 0, false);
  MarkBar();
  UpdateHint(Parts(), Parts().AddButton, 0, 0, false);
  EXPECT_EQ(Bar(), kUntouched);
}

TEST_F(Hints, WindowsWithoutAHintKeepTheHintShown) {
  HWND list = CreateWindowExA(0, "listbox", nullptr, WS_CHILD | WS_VISIBLE, 10, 50, 305, 300, Parts().Main,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  UpdateHint(Parts(), Parts().DeleteButton, 0, 0, false);
  for (HWND other : {list, Parts().StatusBar, Parts().Main}) {
    UpdateHint(Parts(), other, 0, 0, false);
    EXPECT_EQ(Bar(), "Удалить выбранный путь из списка");
    EXPECT_EQ(Parts().HintId, 2);
  }
  DestroyWindow(list);
}

TEST_F(Hints, FromTheAddButtonAcrossTheBackgroundToTheDeleteButton) {
  // At the start the bar is empty, and the background changes nothing.
  UpdateHint(Parts(), Parts().Main, 0, 0, false);
  EXPECT_EQ(Bar(), "");
  EXPECT_FALSE(Parts().HintShown);

  // The messages the walk brings, in the order the system sends them.
  UpdateHint(Parts(), Parts().AddButton, 0, 0, false);
  EXPECT_EQ(Bar(), "Добавить указанный путь в список");
  UpdateHint(Parts(), Parts().Main, 0, 0, false);
  EXPECT_EQ(Bar(), "Добавить указанный путь в список");
  UpdateHint(Parts(), Parts().Main, 380, 45, true);
  EXPECT_EQ(Bar(), "");
  EXPECT_EQ(Parts().HintId, 0);
  EXPECT_FALSE(Parts().HintShown);

  // Emptied once: more background moves do not write the bar again.
  MarkBar();
  UpdateHint(Parts(), Parts().Main, 370, 47, true);
  EXPECT_EQ(Bar(), kUntouched);

  UpdateHint(Parts(), Parts().DeleteButton, 0, 0, false);
  EXPECT_EQ(Bar(), "Удалить выбранный путь из списка");
  EXPECT_EQ(Parts().HintId, 2);
}
