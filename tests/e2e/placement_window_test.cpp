// The placement in the real window: chosen in the settings dialog's row
// with real clicks and keys, kept in the settings file, shown again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/run_keys.h"
#include "support/test_groups.h"

namespace {

const char kSettingsCaption[] = "Установки программы";

HWND WaitForSettings(WindowRun& run) {
  HWND found = nullptr;
  run.WaitUntil(
      [&] {
        for (HWND window : run.Windows("#32770"))
          if (WindowTextOf(window) == kSettingsCaption) found = window;
        return found != nullptr;
      },
      10000);
  return found;
}

HWND OpenSettings(WindowRun& run) {
  EXPECT_TRUE(ClickOn(run.Control(IDC_SETTINGS)));
  HWND dialog = WaitForSettings(run);
  EXPECT_NE(dialog, nullptr) << "the settings dialog did not open";
  return dialog;
}

bool WaitGone(WindowRun& run, HWND dialog) {
  return run.WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000);
}

LRESULT Sent(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result);
  return static_cast<LRESULT>(result);
}

// The rows of another process's drop-down list as it shows them, read as
// UTF-16 (its window text, for another process, is only the one it was
// made with).
std::vector<std::string> DropDownRows(HWND list) {
  std::vector<std::string> rows;
  const LRESULT count = Sent(list, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<size_t>(Sent(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i))) + 1, L'\0');
    text.resize(static_cast<size_t>(
        Sent(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()))));
    rows.push_back(Utf8(text));
  }
  return rows;
}

}  // namespace

// The row's label and the list's seven texts read from the screen, under
// code page 1251 and 1252; the system's own selected in a file without the
// key; a choice made with the mouse and the keys kept at OK as the key
// after the entries, and selected when the dialog opens again.
GROUPED_TEST(kAlsoUnderCodePage1252, PlacementInTheSettingsWindow, ListsTheChoicesKeepsTheOneChosenAndShowsItAgain) {
  RunKeysKept runKeys;
  ProgramFolder folder;
  folder.WriteIni(SettingsText({.frequence = 4}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND dialog = OpenSettings(run);
  ASSERT_NE(dialog, nullptr);
  HWND list = GetDlgItem(dialog, IDC_PLACEMENT);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Utf8(ShownText(GetWindow(list, GW_HWNDPREV))), Utf8(L"Расположение:"));
  EXPECT_EQ(DropDownRows(list), (std::vector<std::string>{Utf8(L"Как задано в Windows"), Utf8(L"Заполнение"),
                                                          Utf8(L"По размеру"), Utf8(L"Растянуть"), Utf8(L"По центру"),
                                                          Utf8(L"Замостить"), Utf8(L"Авто")}));
  EXPECT_EQ(Sent(list, CB_GETCURSEL), 0);

  // The list drops at the click; two rows down, Enter takes the choice.
  ASSERT_TRUE(ClickOn(list));
  ASSERT_TRUE(run.WaitUntil([&] { return Sent(list, CB_GETDROPPEDSTATE) != 0; }, 5000));
  ASSERT_TRUE(RealInput("key --clearmodifiers --delay 50 Down Down Return"));
  ASSERT_TRUE(run.WaitUntil([&] { return Sent(list, CB_GETDROPPEDSTATE) == 0 && Sent(list, CB_GETCURSEL) == 2; },
                            5000));
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
  ASSERT_TRUE(WaitGone(run, dialog));
  EXPECT_EQ(folder.ReadIni(), SettingsText({.frequence = 4}) + "Placement=fit\r\n");

  dialog = OpenSettings(run);
  ASSERT_NE(dialog, nullptr);
  list = GetDlgItem(dialog, IDC_PLACEMENT);
  EXPECT_EQ(Sent(list, CB_GETCURSEL), 2) << "the choice kept shows again";
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_CANCEL)));
  EXPECT_TRUE(WaitGone(run, dialog));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}
