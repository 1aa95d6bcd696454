// The settings dialog and the About box of the real window, opened and
// answered with real mouse clicks and keys through the X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/run_keys.h"
#include "support/scheduled_tasks.h"
#include "support/shell_open_recorder.h"
#include "support/test_groups.h"

namespace {

const char kSettingsCaption[] = "Установки программы";
const char kAboutCaption[] = "О программе Murivo";

HWND FindDialog(const WindowRun& run, const std::string& caption) {
  for (HWND window : run.Windows("#32770"))
    if (WindowTextOf(window) == caption) return window;
  return nullptr;
}

HWND WaitForDialog(WindowRun& run, const std::string& caption) {
  HWND found = nullptr;
  run.WaitUntil([&] { return (found = FindDialog(run, caption)) != nullptr; }, 10000);
  return found;
}

bool WaitGone(WindowRun& run, HWND dialog) {
  return run.WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000);
}

// Still there a while after the input: the program has had time to act.
bool StaysOpen(WindowRun& run, HWND dialog) {
  run.WaitUntil([] { return false; }, 700);
  return IsWindow(dialog) && IsWindowVisible(dialog);
}

bool Key(const std::string& keys) { return RealInput("key --clearmodifiers " + keys); }

bool ClickAt(POINT at) { return RealInput("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1"); }

// A click on the close box of a window's caption, found where the window
// itself says it is.
bool ClickCloseBox(HWND window) {
  const RECT rect = WindowRect(window);
  for (int y = rect.top + 2; y < rect.top + 40; y += 2)
    for (int x = rect.right - 2; x > rect.right - 60; x -= 2) {
      DWORD_PTR hit = 0;
      SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 5000, &hit);
      if (hit == HTCLOSE) return ClickAt({x, y});
    }
  return false;
}

LRESULT CheckState(HWND dialog, int id = IDC_AUTOSTART) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0, SMTO_NORMAL, 5000, &state);
  return static_cast<LRESULT>(state);
}

// The user clicks into the field, clears it and types.
bool TypeInterval(HWND dialog, const std::string& text) {
  if (!ClickOn(GetDlgItem(dialog, IDC_INTERVAL))) return false;
  if (!Key("End shift+Home BackSpace")) return false;
  return text.empty() || RealInput("type --delay 20 " + text);
}

class SettingsWindow : public ::testing::Test {
 protected:
  // Opens the dialog with a click on the settings button.
  HWND Open(WindowRun& run) {
    EXPECT_TRUE(ClickOn(run.Control(IDC_SETTINGS)));
    HWND dialog = WaitForDialog(run, kSettingsCaption);
    EXPECT_NE(dialog, nullptr) << "the settings dialog did not open";
    return dialog;
  }
  std::string Command() const { return "\"" + folder_.Path() + "Murivo.exe\" -w"; }
  // A case that checks the autostart box registers this copy's task too.
  void TearDown() override { DeleteTask(TaskName()); }
  std::wstring TaskName() const { return TaskNameOfFolder(folder_.Path()); }

  RunKeysKept runKeys_;
  ProgramFolder folder_;
};

}  // namespace

GROUPED_TEST_F(kAlsoUnderCodePage1252, SettingsWindow, OpensWithTheCurrentIntervalAndTheEntrySetFromOutside) {
  folder_.WriteIni(SettingsText({.frequence = 14}));
  SetRunValue(HKEY_LOCAL_MACHINE, "\"C:\\Somewhere\\Murivo.exe\" -w");
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND dialog = Open(run);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_INTERVAL)), "14");
  EXPECT_EQ(CheckState(dialog), BST_CHECKED);
  // Its words, as the screen shows them, are the resource's, whatever the
  // system's code page (the test runs under 1252 too). The field's own
  // text is read above, the unit's and the placement's rows in
  // placement_window_test: the system keeps for another process only the
  // text a window was made with.
  EXPECT_EQ(Utf8(ShownText(dialog)), Utf8(L"Установки программы"));
  std::vector<std::string> texts;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (child != GetDlgItem(dialog, IDC_INTERVAL) && child != GetDlgItem(dialog, IDC_INTERVAL_UNIT) &&
        child != GetDlgItem(dialog, IDC_PLACEMENT))
      texts.push_back(Utf8(ShownText(child)));
  EXPECT_EQ(texts, (std::vector<std::string>{Utf8(L"OK"), Utf8(L"Отмена"), Utf8(L"Изменять изображения"),
                                             Utf8(L"Раз в "),
                                             Utf8(L"Менять фоновое изображение при загрузке операционной системы"),
                                             Utf8(L"Менять и после спящего режима (раз в день и при разблокировке)"),
                                             Utf8(L"Расположение:"), Utf8(L"Своя картинка на каждом мониторе")}));
  EXPECT_FALSE(IsWindowEnabled(run.MainWindow())) << "the dialog is modal";
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_CANCEL)));
  EXPECT_TRUE(WaitGone(run, dialog));

  SetRunValue(HKEY_LOCAL_MACHINE, std::nullopt);
  dialog = Open(run);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CheckState(dialog), BST_UNCHECKED) << "read anew at every opening";
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_CANCEL)));
  EXPECT_TRUE(WaitGone(run, dialog));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

// The task of this copy, through the scheduler: registered when the
// autostart box (which checks the task's) is confirmed, read when the
// dialog opens, removed when its box is cleared and confirmed.
TEST_F(SettingsWindow, CheckingAutostartRegistersThisCopysTaskAndClearingItsBoxRemovesIt) {
  folder_.WriteIni(SettingsText({.frequence = 3}));
  SetRunValue(HKEY_CURRENT_USER, std::nullopt);
  ASSERT_FALSE(RegisteredTaskXml(TaskName()));
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND dialog = Open(run);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CheckState(dialog, IDC_SCHEDULED_TASK), BST_UNCHECKED);
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_AUTOSTART)));
  ASSERT_TRUE(run.WaitUntil([&] { return CheckState(dialog, IDC_SCHEDULED_TASK) == BST_CHECKED; }, 5000));
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
  ASSERT_TRUE(WaitGone(run, dialog));
  ASSERT_TRUE(run.Settle());
  const std::optional<std::wstring> xml = RegisteredTaskXml(TaskName());
  ASSERT_TRUE(xml) << "no task of this copy";
  // Wine 8 keeps of the definition its registration and settings only.
  EXPECT_EQ(XmlElements(*xml, L"Author"), std::vector<std::wstring>{L"Murivo"});
  EXPECT_EQ(XmlElements(*xml, L"StartWhenAvailable"), std::vector<std::wstring>{L"true"});
  EXPECT_EQ(RunValue(HKEY_CURRENT_USER), Command());

  dialog = Open(run);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CheckState(dialog, IDC_SCHEDULED_TASK), BST_CHECKED) << "read when the dialog opens";
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SCHEDULED_TASK)));
  ASSERT_TRUE(run.WaitUntil([&] { return CheckState(dialog, IDC_SCHEDULED_TASK) == BST_UNCHECKED; }, 5000));
  ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
  ASSERT_TRUE(WaitGone(run, dialog));
  ASSERT_TRUE(run.Settle());
  EXPECT_FALSE(RegisteredTaskXml(TaskName()));
  EXPECT_EQ(RunValue(HKEY_CURRENT_USER), Command()) << "the autostart entry stays";
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

TEST_F(SettingsWindow, OkStoresWhatWasTypedWritesTheFileAndSavesPendingChanges) {
  folder_.WriteIni(SettingsText({.frequence = 3}));
  const std::string picture = folder_.AddFile("beach.bmp", TinyBitmap());
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  run.SetPathText(picture);
  ASSERT_TRUE(run.Press(IDC_ADD));  // a change not yet saved

  const struct {
    const char* typed;
    int stored;
    bool autostart;
  } cases[] = {{"", 0, true}, {"7", 7, false}, {"1234567890", 123456789, true}, {" 12", 12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    HWND dialog = Open(run);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeInterval(dialog, c.typed));
    if ((CheckState(dialog) == BST_CHECKED) != c.autostart) {
      ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_AUTOSTART)));
    }
    ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
    ASSERT_TRUE(WaitGone(run, dialog));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(folder_.ReadIni(), SettingsText({.frequence = c.stored, .names = {picture}, .shown = "0"}));
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), c.autostart ? std::optional<std::string>(Command()) : std::nullopt);
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), std::nullopt) << "the user's own entry, not every user's";
  }
  // Everything is saved: closing asks nothing.
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

// Under Wine the desktop has one monitor: the box of a picture for each
// monitor is disabled, shows the choice the file holds, takes no click and
// OK keeps the choice as it was.
TEST_F(SettingsWindow, WithOneMonitorTheMonitorsBoxShowsAndKeepsTheFilesChoice) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "on" : "off");
    const std::string key = held ? "MonitorPictures=1\r\n" : "";
    folder_.WriteIni(SettingsText({.frequence = 3}) + key);
    WindowRun run(folder_);
    ASSERT_TRUE(run.WaitUntilReady());
    HWND dialog = Open(run);
    ASSERT_NE(dialog, nullptr);
    HWND box = GetDlgItem(dialog, IDC_MONITOR_PICTURES);
    EXPECT_FALSE(IsWindowEnabled(box));
    EXPECT_EQ(CheckState(dialog, IDC_MONITOR_PICTURES), held ? BST_CHECKED : BST_UNCHECKED);
    ASSERT_TRUE(ClickOn(box));
    ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_OK)));
    ASSERT_TRUE(WaitGone(run, dialog));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(folder_.ReadIni(), SettingsText({.frequence = 3}) + key);
    EXPECT_EQ(run.Close(), 0u);
    EXPECT_TRUE(run.Boxes().empty());
  }
}

TEST_F(SettingsWindow, CancelTheCloseBoxAndAltF4StoreNothing) {
  const std::string content = SettingsText({.frequence = 3});
  folder_.WriteIni(content);
  SetRunValue(HKEY_LOCAL_MACHINE, "\"C:\\Somewhere\\Murivo.exe\" -w");
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  const struct {
    const char* how;
    std::function<bool(HWND)> close;
  } ways[] = {
      {"Отмена", [](HWND dialog) { return ClickOn(GetDlgItem(dialog, IDC_SETTINGS_CANCEL)); }},
      {"the close box", [](HWND dialog) { return ClickCloseBox(dialog); }},
      {"Alt+F4", [](HWND) { return Key("alt+F4"); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    HWND dialog = Open(run);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeInterval(dialog, "99"));
    ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_AUTOSTART)));
    ASSERT_EQ(CheckState(dialog), BST_UNCHECKED);
    ASSERT_TRUE(way.close(dialog));
    ASSERT_TRUE(WaitGone(run, dialog));
    EXPECT_EQ(folder_.ReadIni(), content);
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), "\"C:\\Somewhere\\Murivo.exe\" -w");
    // Opened again, it shows the interval as it was.
    dialog = Open(run);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(GetDlgItem(dialog, IDC_INTERVAL)), "3");
    EXPECT_EQ(CheckState(dialog), BST_CHECKED);
    ASSERT_TRUE(ClickOn(GetDlgItem(dialog, IDC_SETTINGS_CANCEL)));
    ASSERT_TRUE(WaitGone(run, dialog));
  }
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(folder_.ReadIni(), content);
}

TEST_F(SettingsWindow, EscLeavesItOpenAndEnterActsAsOk) {
  folder_.WriteIni(SettingsText({.frequence = 3}));
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND dialog = Open(run);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(TypeInterval(dialog, "5"));
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(StaysOpen(run, dialog));
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(WaitGone(run, dialog));
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(folder_.ReadIni(), SettingsText({.frequence = 5}));
  EXPECT_EQ(run.Close(), 0u);
}

GROUPED_SUITE(kAlsoUnderCodePage1252, AboutWindow);

TEST(AboutWindow, OpensFromTheMenuShowsItsTextsAndClosesAsUsersClose) {
  RunKeysKept runKeys;
  ProgramFolder folder;
  folder.WriteIni(kDefaultSettingsText);
  ShellOpenRecorder shell;  // started before the program, which inherits it
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());

  // The menu bar lies right above the client area; its one item at the left.
  POINT client = {0, 0};
  ClientToScreen(run.MainWindow(), &client);
  const POINT menuItem = {client.x + 30, client.y - 8};
  auto open = [&]() -> HWND {
    EXPECT_TRUE(ClickAt(menuItem));
    HWND about = WaitForDialog(run, kAboutCaption);
    EXPECT_NE(about, nullptr) << "the About box did not open";
    return about;
  };

  HWND about = open();
  ASSERT_NE(about, nullptr);
  std::vector<std::string> texts;
  for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    texts.push_back(WindowTextOf(child));
  EXPECT_EQ(texts, (std::vector<std::string>{"OK", "", "Murivo v2.5", AboutNotice, "MAINICON",
                                             "Программа для автоматической смены фоновых изображений рабочего "
                                             "стола Windows",
                                             "", "", AboutWebAddress, "Web-site:", AboutMailAddress, "E-mail:"}));

  // The link buttons hand their targets to the shell and leave the box open.
  ASSERT_TRUE(ClickOn(GetDlgItem(about, IDC_ABOUT_WEB)));
  EXPECT_TRUE(shell.WaitFor(1));
  ASSERT_TRUE(ClickOn(GetDlgItem(about, IDC_ABOUT_MAIL)));
  EXPECT_TRUE(shell.WaitFor(2));
  EXPECT_EQ(shell.Targets(), (std::vector<std::string>{AboutWebAddress, std::string("mailto:") + AboutMailAddress}));
  EXPECT_TRUE(StaysOpen(run, about));

  const struct {
    const char* how;
    std::function<bool(HWND)> close;
  } ways[] = {
      {"OK", [](HWND box) { return ClickOn(GetDlgItem(box, IDOK)); }},
      {"Enter", [](HWND) { return Key("Return"); }},
      {"the close box", [](HWND box) { return ClickCloseBox(box); }},
      {"Alt+F4", [](HWND) { return Key("alt+F4"); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    if (!about) about = open();
    ASSERT_NE(about, nullptr);
    if (std::string(way.how) == "Enter") {
      ASSERT_TRUE(Key("Escape"));
      EXPECT_TRUE(StaysOpen(run, about)) << "Esc leaves it open";
    }
    ASSERT_TRUE(way.close(about));
    EXPECT_TRUE(WaitGone(run, about));
    EXPECT_TRUE(IsWindowEnabled(run.MainWindow()));
    about = nullptr;
  }
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}
