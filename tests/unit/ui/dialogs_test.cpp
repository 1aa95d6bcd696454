// The settings dialog and the About box, opened from the program's own
// resources over a real owner window and driven through their modal loops.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/autostart.h"
#include "core/platform/display_text.h"
#include "core/platform/monitors.h"
#include "core/rotation/interval.h"
#include "core/settings/store.h"
#include "core/wallpaper/placement.h"
#include "core/rotation/session.h"
#include "core/platform/scheduled_task.h"
#include "res/resource.h"
#include "support/box_answerer.h"
#include "support/dialog_driver.h"
#include "support/editor_windows.h"
#include "support/held_pictures.h"
#include "support/program_boxes.h"
#include "support/run_keys.h"
#include "support/scheduled_tasks.h"
#include "support/settings_text.h"
#include "support/shell_open_recorder.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"
#include "ui/about_dialog.h"
#include "ui/settings_dialog.h"
#include "ui/window_state.h"

namespace {

// ---------------------------------------------------------------------------
// The templates as the resource holds them.

struct ControlLayout {
  int id;
  std::string className;
  DWORD style;  // WS_CHILD and WS_VISIBLE included
  DWORD exStyle;
  int x, y, cx, cy;
  std::string text;
};

struct TemplateLayout {
  bool extended = false;
  DWORD helpId = 0, exStyle = 0, style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  int pointSize = 0, weight = 0, italic = 0, charset = 0;
  std::string face;
  std::vector<ControlLayout> items;
};

const DWORD kChild = WS_CHILD | WS_VISIBLE;

// Two monitors side by side, the primary on the left.
std::vector<MonitorArea> TwoMonitors() { return {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}}; }

TemplateLayout SettingsLayout() {
  TemplateLayout layout;
  layout.style = 0x80C800C0;
  layout.cx = 186;
  layout.cy = 176;
  layout.caption = "Установки программы";
  layout.pointSize = 8;
  layout.face = "MS Sans Serif";
  layout.items = {
      {271, "button", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 27, 155, 50, 14, "OK"},
      {272, "button", kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 93, 155, 50, 14, "Отмена"},
      {0xFFFF, "button", kChild | BS_GROUPBOX, 0, 7, 7, 169, 35, "Изменять изображения"},
      {0xFFFF, "static", kChild | SS_LEFT | WS_GROUP, 0, 53, 24, 22, 8, "Раз в "},
      {273, "edit", kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 75, 22, 17, 12, ""},
      {274, "combobox", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 96, 22, 46, 48, ""},
      {275, "button", kChild | BS_AUTOCHECKBOX | BS_CENTER | BS_MULTILINE | WS_TABSTOP, 0, 24, 49, 137, 32,
       "Менять фоновое изображение при загрузке операционной системы"},
      {276, "button", kChild | BS_AUTOCHECKBOX | BS_CENTER | BS_MULTILINE | WS_TABSTOP, 0, 24, 83, 137, 32,
       "Менять и после спящего режима (раз в день и при разблокировке)"},
      {0xFFFF, "static", kChild | SS_LEFT | WS_GROUP, 0, 7, 123, 56, 8, "Расположение:"},
      {278, "combobox", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 65, 121, 111, 100, ""},
      {279, "button", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 7, 139, 169, 10, "Своя картинка на каждом мониторе"},
  };
  return layout;
}

TemplateLayout AboutLayout() {
  TemplateLayout layout;
  layout.extended = true;
  layout.style = 0x80C800C0;
  layout.x = 18;
  layout.y = 18;
  layout.cx = 183;
  layout.cy = 132;
  layout.caption = "О программе Murivo";
  layout.pointSize = 8;
  layout.face = "MS Sans Serif";
  const DWORD text = kChild | SS_LEFT | WS_GROUP;
  layout.items = {
      {1, "button", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 138, 115, 42, 14, "OK"},
      {0xFFFF, "button", kChild | BS_GROUPBOX, 0, 4, 2, 175, 108, ""},
      {0xFFFF, "static", text, WS_EX_TRANSPARENT, 45, 12, 110, 10, "Murivo v2.5"},
      {0xFFFF, "static", text, WS_EX_TRANSPARENT, 45, 24, 110, 18, AboutNotice},
      {0xFFFF, "static", kChild | SS_ICON, 0, 12, 11, 20, 20, "MAINICON"},
      {0xFFFF, "static", text, 0, 45, 48, 127, 25,
       "Программа для автоматической смены фоновых изображений рабочего стола Windows"},
      {0xFFFF, "static", kChild | SS_SUNKEN, 0, 40, 45, 133, 1, ""},
      {0xFFFF, "static", kChild | SS_SUNKEN, 0, 40, 77, 133, 1, ""},
      {256, "button", kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 93, 82, 76, 10, AboutWebAddress},
      {0xFFFF, "static", text, WS_EX_TRANSPARENT, 45, 82, 38, 8, "Web-site:"},
      {257, "button", kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, 93, 95, 76, 10, AboutMailAddress},
      {0xFFFF, "static", text, WS_EX_TRANSPARENT, 45, 95, 38, 8, "E-mail:"},
  };
  return layout;
}

// Reads a DLGTEMPLATE or DLGTEMPLATEEX, as the dialog manager does.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : p_(data), start_(data) {}
  WORD Word() {
    WORD w;
    memcpy(&w, p_, 2);
    p_ += 2;
    return w;
  }
  DWORD Dword() {
    DWORD d;
    memcpy(&d, p_, 4);
    p_ += 4;
    return d;
  }
  BYTE Byte() { return *p_++; }
  short Short() { return static_cast<short>(Word()); }
  // A zero-terminated UTF-16 text, or 0xFFFF and an ordinal.
  std::string TextOrOrdinal(const char* const* atoms = nullptr) {
    if (PeekWord() == 0xFFFF) {
      Word();
      const WORD ordinal = Word();
      if (atoms && ordinal >= 0x80 && ordinal <= 0x85) return atoms[ordinal - 0x80];
      return "#" + std::to_string(ordinal);
    }
    std::wstring wide;
    for (WORD c; (c = Word()) != 0;) wide += static_cast<wchar_t>(c);
    std::string text(wide.size() * 2 + 1, '\0');
    text.resize(static_cast<size_t>(WideCharToMultiByte(1251, 0, wide.data(), static_cast<int>(wide.size()),
                                                        text.data(), static_cast<int>(text.size()), nullptr,
                                                        nullptr)));
    return text;
  }
  void AlignDword() {
    while ((p_ - start_) % 4) ++p_;
  }
  void Skip(size_t bytes) { p_ += bytes; }

 private:
  WORD PeekWord() const {
    WORD w;
    memcpy(&w, p_, 2);
    return w;
  }
  const BYTE* p_;
  const BYTE* start_;
};

TemplateLayout ReadTemplate(const char* name) {
  static const char* const kAtoms[] = {"button", "edit", "static", "listbox", "scrollbar", "combobox"};
  HRSRC resource = FindResourceA(GetModuleHandleA(nullptr), name, MAKEINTRESOURCEA(5));  // RT_DIALOG
  EXPECT_NE(resource, nullptr) << name;
  if (!resource) return {};
  TemplateReader r(static_cast<const BYTE*>(LockResource(LoadResource(GetModuleHandleA(nullptr), resource))));
  TemplateLayout layout;
  WORD count;
  const WORD version = r.Word(), signature = r.Word();
  layout.extended = version == 1 && signature == 0xFFFF;
  if (layout.extended) {
    layout.helpId = r.Dword();
    layout.exStyle = r.Dword();
    layout.style = r.Dword();
  } else {
    layout.style = MAKELONG(version, signature);
    layout.exStyle = r.Dword();
  }
  count = r.Word();
  layout.x = r.Short();
  layout.y = r.Short();
  layout.cx = r.Short();
  layout.cy = r.Short();
  EXPECT_EQ(r.TextOrOrdinal(), "") << "menu of " << name;
  EXPECT_EQ(r.TextOrOrdinal(), "") << "class of " << name;
  layout.caption = r.TextOrOrdinal();
  if (layout.style & DS_SETFONT) {
    layout.pointSize = r.Word();
    if (layout.extended) {
      layout.weight = r.Word();
      layout.italic = r.Byte();
      layout.charset = r.Byte();
    }
    layout.face = r.TextOrOrdinal();
  }
  for (WORD i = 0; i < count; ++i) {
    r.AlignDword();
    ControlLayout item;
    DWORD helpId = 0;
    if (layout.extended) {
      helpId = r.Dword();
      item.exStyle = r.Dword();
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      item.exStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = layout.extended ? static_cast<int>(r.Dword()) : r.Word();
    // Class names match without regard to case; the resource compiler
    // keeps them as upper-case text.
    item.className = r.TextOrOrdinal(kAtoms);
    for (char& c : item.className) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    item.text = r.TextOrOrdinal();
    const WORD extra = r.Word();
    r.Skip(extra);
    EXPECT_EQ(helpId, 0u) << name << " item " << i;
    layout.items.push_back(item);
  }
  return layout;
}

void ExpectSameItems(const std::vector<ControlLayout>& seen, const std::vector<ControlLayout>& expected, const char* where) {
  ASSERT_EQ(seen.size(), expected.size()) << where;
  for (size_t i = 0; i < expected.size(); ++i) {
    const ControlLayout &s = seen[i], &e = expected[i];
    SCOPED_TRACE(std::string(where) + ", control " + std::to_string(i) + " \"" + e.text + "\"");
    EXPECT_EQ(s.id, e.id);
    EXPECT_EQ(s.className, e.className);
    EXPECT_EQ(s.style, e.style) << std::hex << s.style << " against " << e.style;
    EXPECT_EQ(s.exStyle, e.exStyle) << std::hex << s.exStyle << " against " << e.exStyle;
    EXPECT_EQ(s.x, e.x);
    EXPECT_EQ(s.y, e.y);
    EXPECT_EQ(s.cx, e.cx);
    EXPECT_EQ(s.cy, e.cy);
    EXPECT_EQ(s.text, e.text);
  }
}

// ---------------------------------------------------------------------------

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramDirForTests(folder_.Path());
    // The list the window reads at its first show: empty, every day.
    WriteBytes(folder_ / "MV.ini", "[MV]\r\nFrequence=0\r\nCount=0\r\nLastChange=0\r\n[Names]\r\n[Were]\r\n");
    window_ = std::make_unique<EditorWindows>();
    Parts().Session.settingsPath = folder_ / "MV.ini";
  }
  void TearDown() override {
    window_.reset();
    SetTaskSchedulerForTests(TaskSchedulerForTests::System);
    SetMonitorsForTests(std::nullopt);
    DeleteTask(ScheduledTaskName());  // the task of this test's copy, where a case registered one
    SetProgramDirForTests("");
  }
  std::string Ini() const { return ReadBytes(folder_ / "MV.ini"); }
  WindowState& Parts() const { return window_->Parts(); }
  // A picture on disk, listed but not yet saved.
  std::string PendingPicture() {
    const std::string path = folder_ / "beach.jpg";
    WriteBytes(path, "not read here");
    HoldPictures(Parts().Session, {{path, false}});
    Parts().Session.modified = true;
    return path;
  }

  TempFolder folder_;
  RunKeysKept runKeys_;
  std::unique_ptr<EditorWindows> window_;
};

class DialogTemplates : public Dialogs {};
class SettingsDialog : public Dialogs {};
class AboutBox : public Dialogs {};

// A control of the template as the dialog manager and the control classes
// make it, as seen under Wine: WS_EX_NOPARENTNOTIFY on every control of a
// dialog, a bordered edit drawn sunken (WS_EX_CLIENTEDGE in place of
// WS_BORDER, the 3-D look), a sunken static with WS_EX_STATICEDGE, and an
// icon control sized to its icon.
ControlLayout AsCreated(ControlLayout item) {
  item.exStyle |= WS_EX_NOPARENTNOTIFY;
  if (item.className == "edit" && (item.style & WS_BORDER)) {
    item.style &= ~WS_BORDER;
    item.exStyle |= WS_EX_CLIENTEDGE;
  }
  if (item.className == "static" && (item.style & SS_SUNKEN)) item.exStyle |= WS_EX_STATICEDGE;
  if (item.className == "static" && (item.style & SS_TYPEMASK) == SS_ICON) item.cx = item.cy = -1;
  // A drop-down list is as high as its field (the template's height is
  // the list's when it drops), and its scroll bar is the list's.
  if (item.className == "combobox") {
    item.cy = -1;
    item.style &= ~WS_VSCROLL;
  }
  return item;
}

// The controls of a running dialog in dialog units, as the template gave
// them, with the styles the running windows have.
std::vector<ControlLayout> ReadBack(DialogDriver& d, std::vector<ControlLayout> expected) {
  std::vector<ControlSeen> seen;
  std::vector<RECT> units;
  d.InDialogThread([&] {
    seen = ControlsOf(d.Dialog());
    for (const ControlLayout& e : expected) units.push_back(DialogUnits(d.Dialog(), e.x, e.y, e.cx, e.cy));
  });
  std::vector<ControlLayout> items;
  for (size_t i = 0; i < seen.size(); ++i) {
    const ControlSeen& s = seen[i];
    ControlLayout item{s.id, s.className, s.style, s.exStyle, 0, 0, 0, 0, s.text};
    // Where the rectangle is the template's one mapped to pixels, report
    // the template's units; otherwise the pixels, so the failure shows them.
    const ControlLayout e = i < expected.size() ? expected[i] : ControlLayout{};
    const bool icon = e.className == "static" && (e.style & SS_TYPEMASK) == SS_ICON;
    RECT want = i < units.size() ? units[i] : RECT{};
    if (icon) {
      want.right = want.left + GetSystemMetrics(SM_CXICON);
      want.bottom = want.top + GetSystemMetrics(SM_CYICON);
    }
    const bool dropDown = e.className == "combobox";
    if (dropDown) want.bottom = s.rect.bottom;
    const bool same = i < units.size() && EqualRect(&s.rect, &want);
    item.x = same ? e.x : static_cast<int>(s.rect.left);
    item.y = same ? e.y : static_cast<int>(s.rect.top);
    item.cx = same ? (icon ? -1 : e.cx) : static_cast<int>(s.rect.right - s.rect.left);
    item.cy = same ? (icon || dropDown ? -1 : e.cy) : static_cast<int>(s.rect.bottom - s.rect.top);
    items.push_back(item);
  }
  return items;
}

}  // namespace

GROUPED_SUITE(kRunsAlone, DialogTemplates);

TEST_F(DialogTemplates, TheResourcesHoldTheTablesControlForControl) {
  for (const auto& [name, expected] : {std::pair{"SETTINGS", SettingsLayout()}, std::pair{"ABOUT", AboutLayout()}}) {
    SCOPED_TRACE(name);
    const TemplateLayout seen = ReadTemplate(name);
    EXPECT_EQ(seen.extended, expected.extended);
    EXPECT_EQ(seen.helpId, 0u);
    EXPECT_EQ(seen.style, expected.style) << std::hex << seen.style;
    EXPECT_EQ(seen.exStyle, 0u);
    EXPECT_EQ(seen.x, expected.x);
    EXPECT_EQ(seen.y, expected.y);
    EXPECT_EQ(seen.cx, expected.cx);
    EXPECT_EQ(seen.cy, expected.cy);
    EXPECT_EQ(seen.caption, expected.caption);
    EXPECT_EQ(seen.pointSize, 8);
    EXPECT_EQ(seen.weight, 0);
    EXPECT_EQ(seen.italic, 0);
    EXPECT_EQ(seen.charset, 0);
    EXPECT_EQ(seen.face, "MS Sans Serif");
    ExpectSameItems(seen.items, expected.items, name);
  }
}

TEST_F(DialogTemplates, TheRunningDialogsHaveTheTemplatesControlsAndPlaces) {
  struct Case {
    const char* name;
    DLGPROC proc;
    TemplateLayout layout;
    int closeId;
    LPARAM init;
  };
  // With two monitors every control of the settings is enabled, as its
  // template has it.
  SetMonitorsForTests(TwoMonitors());
  SettingsWindow settings(Parts().Session, Parts().Main);
  for (const Case& c : {Case{IDD_SETTINGS, SettingsWindow::Procedure, SettingsLayout(), IDC_SETTINGS_CANCEL, settings.Param()},
                        Case{IDD_ABOUT, AboutDlgProc, AboutLayout(), IDOK, 0}}) {
    SCOPED_TRACE(c.name);
    std::vector<ControlLayout> seen;
    RECT client = {}, expectedPlace = {}, expectedClient = {};
    POINT clientOrigin = {0, 0};
    POINT ownerOrigin = {0, 0};
    ClientToScreen(Parts().Main, &ownerOrigin);
    DWORD style = 0;
    std::string caption;
    const DialogOutcome outcome = RunDialog(c.name, c.proc, Parts().Main, [&](DialogDriver& d) {
      seen = ReadBack(d, c.layout.items);
      d.InDialogThread([&] {
        ClientToScreen(d.Dialog(), &clientOrigin);
        GetClientRect(d.Dialog(), &client);
        expectedPlace = DialogUnits(d.Dialog(), c.layout.x, c.layout.y, 0, 0);
        expectedClient = DialogUnits(d.Dialog(), 0, 0, c.layout.cx, c.layout.cy);
      });
      style = static_cast<DWORD>(GetWindowLongA(d.Dialog(), GWL_STYLE));
      caption = WindowTextOf(d.Dialog());
      d.Click(c.closeId);
    }, c.init);
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(caption, c.layout.caption);
    // The dialog manager adds WS_VISIBLE when it shows the dialog,
    // WS_CLIPSIBLINGS as for every top-level window, and DS_3DLOOK, the
    // look it gives every dialog of a program of today.
    EXPECT_EQ(style, c.layout.style | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK) << std::hex << style;
    // The template places and sizes the client area, from the owner's.
    EXPECT_EQ(clientOrigin.x, ownerOrigin.x + expectedPlace.left);
    EXPECT_EQ(clientOrigin.y, ownerOrigin.y + expectedPlace.top);
    EXPECT_EQ(client.right, expectedClient.right);
    EXPECT_EQ(client.bottom, expectedClient.bottom);

    std::vector<ControlLayout> expected = c.layout.items;
    for (ControlLayout& e : expected) e = AsCreated(e);
    if (std::string(c.name) == IDD_SETTINGS) {
      expected[4].text = "0";                      // the interval, text::IntToText(0)
      expected[5].text = "дней";                   // the unit's choice
      expected[9].text = "Как задано в Windows";  // the drop-down list's choice
    }
    ExpectSameItems(seen, expected, c.name);
  }
}

namespace {

// The settings file as the dialog's OK writes it, with one picture listed.
std::string IniWith(int frequence, const std::string& picture) {
  return SettingsText({.frequence = frequence, .names = {picture}, .shown = "0"});
}

// The dialog on the parts' session, owned by their main window, as the
// settings command opens it.
DialogOutcome RunSettings(WindowState& parts, const DialogScript& script) {
  SettingsWindow settings(parts.Session, parts.Main);
  return RunDialog(IDD_SETTINGS, SettingsWindow::Procedure, parts.Main, script, settings.Param());
}

}  // namespace

GROUPED_SUITE(kRunsAlone, SettingsDialog);

TEST_F(SettingsDialog, OpensWithTheIntervalAndWhetherTheEntryExistsNow) {
  const struct {
    int frequence;
    const char* shown;
    const char* machineEntry;  // written from outside the program
    bool checked;
  } cases[] = {
      {14, "14", nullptr, false},
      {0, "0", "\"C:\\Elsewhere\\Murivo.exe\" -w", true},
      {-25, ".+", "", false},  // the number conversion's text for -25
  };
  for (const auto& c : cases) {
    Parts().Session.rotation.interval = c.frequence;
    SetRunValue(HKEY_LOCAL_MACHINE, c.machineEntry ? std::optional<std::string>(c.machineEntry) : std::nullopt);
    std::string shown;
    LRESULT check = -1;
    HWND focus = nullptr, ok = nullptr;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      shown = d.Text(IDC_INTERVAL);
      check = SendMessageA(d.Item(IDC_AUTOSTART), BM_GETCHECK, 0, 0);
      focus = d.Focus();
      ok = d.Item(IDC_SETTINGS_OK);
      d.Click(IDC_SETTINGS_CANCEL);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(check, c.checked ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(focus, ok) << "the first tab stop has the focus";
    EXPECT_EQ(outcome.result, 1);
  }
}


// Only a number of days is stored: blanks around it are trimmed, digits
// keep their arithmetic, the empty field is 0; any other character gets a
// box owned by the dialog, which stays open with nothing stored.
TEST_F(SettingsDialog, OkStoresANumberOfDaysAndRefusesAnyOtherText) {
  const struct {
    const char* typed;
    int stored;  // -1: refused
    bool autostart;
  } cases[] = {
      {"", 0, true},
      {"7", 7, false},
      {"1234567890", 123456789, true},  // the first nine digits count, as they always have
      {"123456789x", -1, false},        // a tenth character is read and checked all the same
      {"     12345", 12345, true},      // blanks do not push digits out of the nine
      {"         5", 5, false},
      {" 5", 5, false},
      {"12 ", 12, true},
      {"  40  ", 40, false},
      {"abc", -1, true},
      {"-3", -1, false},
      {"2x", -1, true},
      {"1a", -1, false},
      {"1 2", -1, false},
      {"+4", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    const std::string picture = PendingPicture();
    Parts().Session.rotation.interval = 5;
    DeleteFileA(Parts().Session.settingsPath.c_str());
    SetRunValue(HKEY_CURRENT_USER, std::nullopt);
    std::vector<ExpectedBox> boxes;
    if (c.stored < 0) boxes.push_back({"Ошибка", "Укажите число дней: только цифры."});
    bool openAfterOk = false;
    HWND dialog = nullptr;
    BoxAnswerer answerer(boxes);
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      dialog = d.Dialog();
      d.SetText(IDC_INTERVAL, c.typed);
      SendMessageA(d.Item(IDC_AUTOSTART), BM_SETCHECK, c.autostart ? BST_CHECKED : BST_UNCHECKED, 0);
      d.Click(IDC_SETTINGS_OK);
      openAfterOk = d.Open();
      if (openAfterOk) d.Click(IDC_SETTINGS_CANCEL);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(outcome.result, 1);
    if (c.stored >= 0) {
      EXPECT_FALSE(openAfterOk);
      EXPECT_EQ(Parts().Session.rotation.interval, c.stored);
      EXPECT_EQ(Ini(), IniWith(c.stored, picture));
      EXPECT_FALSE(Parts().Session.modified);
      EXPECT_EQ(AutostartRegistered(), c.autostart);
      EXPECT_EQ(RunValue(HKEY_CURRENT_USER),
                c.autostart ? std::optional<std::string>(AutostartCommand()) : std::nullopt);
    } else {
      EXPECT_TRUE(openAfterOk) << "the dialog stays open";
      ASSERT_EQ(answerer.Boxes().size(), 1u);
      EXPECT_EQ(answerer.Boxes()[0].owner, dialog);
      EXPECT_EQ(Parts().Session.rotation.interval, 5);
      EXPECT_FALSE(PathExists(Parts().Session.settingsPath));
      EXPECT_TRUE(Parts().Session.modified);
      EXPECT_EQ(RunValue(HKEY_CURRENT_USER), std::nullopt);
    }
  }
}

// A save that fails leaves the interval as it was: Отмена afterwards must
// not leave the new one for the next save to write.
TEST_F(SettingsDialog, AFailedSaveKeepsTheOldInterval) {
  PendingPicture();
  Parts().Session.rotation.interval = 5;
  WriteBytes(Parts().Session.settingsPath, "[MV]\r\n");
  SetFileAttributesA(Parts().Session.settingsPath.c_str(), FILE_ATTRIBUTE_READONLY);
  BoxAnswerer answerer(
      {FailureReportBoxAfter(kSavingListLine, "EFileError", "File access denied\\.", "murivo_ui_tests.exe")});
  bool openAfterOk = false;
  const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
    d.SetText(IDC_INTERVAL, "9");
    d.Click(IDC_SETTINGS_OK);
    openAfterOk = d.Open();
    d.Click(IDC_SETTINGS_CANCEL);
  });
  SetFileAttributesA(Parts().Session.settingsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(outcome.appeared);
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(Parts().Session.rotation.interval, 5);
}

TEST_F(SettingsDialog, OkWritesTheFileEvenWhenNothingChanged) {
  const std::string picture = PendingPicture();
  Parts().Session.modified = false;
  Parts().Session.rotation.interval = 3;
  const DialogOutcome outcome = RunSettings(Parts(), [](DialogDriver& d) { d.Click(IDC_SETTINGS_OK); });
  ASSERT_TRUE(outcome.appeared);
  EXPECT_EQ(Ini(), IniWith(3, picture));
}

namespace {

// A drop-down list's rows as the screen shows them, read as UTF-16.
std::vector<std::string> DropDownRows(HWND list) {
  std::vector<std::string> rows;
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    rows.push_back(Utf8(text));
  }
  return rows;
}

const char* const kPlacementRows[] = {"Как задано в Windows", "Заполнение", "По размеру", "Растянуть",
                                      "По центру",            "Замостить",  "Авто"};

}  // namespace

// The row under the options: its label, the seven choices in their order,
// the one the settings hold selected, under any code page.
GROUPED_TEST_F(kAlsoUnderCodePage1252, SettingsDialog, ThePlacementRowListsTheChoicesWithTheHeldOneSelected) {
  std::vector<std::string> expected;
  for (const char* row : kPlacementRows) expected.push_back(Utf8(ProgramText(row)));
  for (const auto& [placement, selected] : {std::pair{Placement::AsWindowsHas, 0}, std::pair{Placement::Fit, 2},
                                            std::pair{Placement::Auto, 6}}) {
    SCOPED_TRACE(selected);
    Parts().Session.rotation.placement = placement;
    std::vector<std::string> rows;
    std::string label, shown;
    LRESULT chosen = -1;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      HWND list = d.Item(IDC_PLACEMENT);
      rows = DropDownRows(list);
      chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
      shown = Utf8(ShownText(list));
      label = Utf8(ShownText(GetWindow(list, GW_HWNDPREV)));
      d.Click(IDC_SETTINGS_CANCEL);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_EQ(label, Utf8(ProgramText("Расположение:")));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(chosen, selected);
    EXPECT_EQ(shown, expected[static_cast<size_t>(selected)]);
  }
}

// OK keeps the choice with the interval; the system's own is no key in
// the file. Cancel keeps nothing.
TEST_F(SettingsDialog, OkStoresThePlacementChosenAndCancelKeepsTheOld) {
  const std::string picture = PendingPicture();
  const struct {
    Placement held;
    int downs;  // presses of the Down key on the list
    int close;
    Placement stored;
    std::string tail;
  } cases[] = {
      {Placement::AsWindowsHas, 2, IDC_SETTINGS_OK, Placement::Fit, "Placement=fit\r\n"},
      {Placement::Fit, 4, IDC_SETTINGS_OK, Placement::Auto, "Placement=auto\r\n"},
      {Placement::Centre, 1, IDC_SETTINGS_CANCEL, Placement::Centre, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    Parts().Session.rotation.interval = 3;
    Parts().Session.rotation.placement = c.held;
    WriteBytes(folder_ / "MV.ini", "");
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      for (int i = 0; i < c.downs; ++i) d.Key(VK_DOWN, false, d.Item(IDC_PLACEMENT));
      d.Click(c.close);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_EQ(Parts().Session.rotation.placement, c.stored);
    EXPECT_EQ(Ini(), c.close == IDC_SETTINGS_OK ? IniWith(3, picture) + c.tail : "");
  }
  // Back to the system's own: the key goes.
  Parts().Session.rotation.placement = Placement::Tile;
  const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
    for (int i = 0; i < 5; ++i) d.Key(VK_UP, false, d.Item(IDC_PLACEMENT));
    d.Click(IDC_SETTINGS_OK);
  });
  ASSERT_TRUE(outcome.appeared);
  EXPECT_EQ(Parts().Session.rotation.placement, Placement::AsWindowsHas);
  EXPECT_EQ(Ini(), IniWith(3, picture));
}

namespace {

const char* const kUnitRows[] = {"дней", "часов", "минут"};

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

// The unit stands where the word "дней" stood, right of the number: its
// three choices in their order, the held one selected, under any code
// page.
GROUPED_TEST_F(kAlsoUnderCodePage1252, SettingsDialog, TheUnitListsDaysHoursAndMinutesWithTheHeldOneSelected) {
  std::vector<std::string> expected;
  for (const char* row : kUnitRows) expected.push_back(Utf8(ProgramText(row)));
  for (const auto& [unit, selected] :
       {std::pair{IntervalUnit::Days, 0}, std::pair{IntervalUnit::Hours, 1}, std::pair{IntervalUnit::Minutes, 2}}) {
    SCOPED_TRACE(selected);
    Parts().Session.rotation.intervalUnit = unit;
    std::vector<std::string> rows;
    std::string shown;
    LRESULT chosen = -1;
    HWND before = nullptr, field = nullptr;
    BOOL enabled = FALSE;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      HWND list = d.Item(IDC_INTERVAL_UNIT);
      rows = DropDownRows(list);
      chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
      shown = Utf8(ShownText(list));
      before = GetWindow(list, GW_HWNDPREV);
      field = d.Item(IDC_INTERVAL);
      enabled = IsWindowEnabled(list);
      d.Click(IDC_SETTINGS_CANCEL);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(chosen, selected);
    EXPECT_EQ(shown, expected[static_cast<size_t>(selected)]);
    EXPECT_EQ(before, field) << "right after the number, in the tab order too";
    EXPECT_NE(enabled, FALSE);
  }
}

// OK keeps the unit with the number, in the file after the entries; the
// dialog opened again shows it. Cancel keeps nothing; days is no key.
TEST_F(SettingsDialog, OkStoresTheUnitChosenAndTheDialogShowsItAgain) {
  const struct {
    IntervalUnit held;
    const char* typed;
    int downs;  // presses of the Down key on the list
    int close;
    IntervalUnit stored;
    std::string tail;
  } cases[] = {
      {IntervalUnit::Days, "2", 1, IDC_SETTINGS_OK, IntervalUnit::Hours, "IntervalUnit=hours\r\n"},
      {IntervalUnit::Hours, "45", 1, IDC_SETTINGS_OK, IntervalUnit::Minutes, "IntervalUnit=minutes\r\n"},
      {IntervalUnit::Minutes, "3", 2, IDC_SETTINGS_CANCEL, IntervalUnit::Minutes, ""},
      {IntervalUnit::Minutes, "3", -2, IDC_SETTINGS_OK, IntervalUnit::Days, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string picture = PendingPicture();
    Parts().Session.rotation.interval = 7;
    Parts().Session.rotation.intervalUnit = c.held;
    WriteBytes(folder_ / "MV.ini", "");
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      d.SetText(IDC_INTERVAL, c.typed);
      for (int i = 0; i < std::abs(c.downs); ++i) d.Key(c.downs > 0 ? VK_DOWN : VK_UP, false, d.Item(IDC_INTERVAL_UNIT));
      d.Click(c.close);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(Parts().Session.rotation.intervalUnit, c.stored);
    const bool ok = c.close == IDC_SETTINGS_OK;
    EXPECT_EQ(Parts().Session.rotation.interval, ok ? std::stoi(c.typed) : 7);
    EXPECT_EQ(Ini(), ok ? IniWith(std::stoi(c.typed), picture) + c.tail : "");

    if (!ok) continue;

    // Opened again, from the file as the next start reads it.
    Parts().Session = RotationSession();
    Parts().Session.settingsPath = folder_ / "MV.ini";
    ASSERT_TRUE(ReadSettingsAsSaved(Parts().Session));
    std::string number, unit;
    ASSERT_TRUE(RunSettings(Parts(), [&](DialogDriver& d) {
                  number = d.Text(IDC_INTERVAL);
                  unit = Utf8(ShownText(d.Item(IDC_INTERVAL_UNIT)));
                  d.Click(IDC_SETTINGS_CANCEL);
                }).appeared);
    EXPECT_EQ(number, c.typed);
    EXPECT_EQ(unit, Utf8(ProgramText(IntervalUnitLabel(c.stored))));
  }
}

// The field's check names the unit chosen.
TEST_F(SettingsDialog, TheRefusedNumberIsAskedInTheUnitChosen) {
  for (const auto& [downs, text] : {std::pair{1, "Укажите число часов: только цифры."},
                                    std::pair{2, "Укажите число минут: только цифры."}}) {
    SCOPED_TRACE(text);
    Parts().Session.rotation.intervalUnit = IntervalUnit::Days;
    BoxAnswerer answerer({{"Ошибка", text}});
    bool openAfterOk = false;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      d.SetText(IDC_INTERVAL, "1a");
      for (int i = 0; i < downs; ++i) d.Key(VK_DOWN, false, d.Item(IDC_INTERVAL_UNIT));
      d.Click(IDC_SETTINGS_OK);
      openAfterOk = d.Open();
      d.Click(IDC_SETTINGS_CANCEL);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(Parts().Session.rotation.intervalUnit, IntervalUnit::Days);
  }
}

// Windows XP has no Task Scheduler 2.0, and nothing changes the wallpaper
// while the user works: the unit's list is disabled, shows the held unit
// and keeps it.
TEST_F(SettingsDialog, OnASystemWithoutTheTaskSchedulerTheUnitIsDisabled) {
  SetTaskSchedulerForTests(TaskSchedulerForTests::MissingAsOnXp);
  const std::string picture = PendingPicture();
  for (const IntervalUnit held : {IntervalUnit::Days, IntervalUnit::Hours}) {
    SCOPED_TRACE(IntervalUnitValue(held));
    Parts().Session.rotation.intervalUnit = held;
    BOOL enabled = TRUE;
    std::string shown;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      HWND list = d.Item(IDC_INTERVAL_UNIT);
      enabled = IsWindowEnabled(list);
      shown = Utf8(ShownText(list));
      d.SetText(IDC_INTERVAL, "4");
      d.Click(IDC_SETTINGS_OK);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(enabled, FALSE);
    EXPECT_EQ(shown, Utf8(ProgramText(IntervalUnitLabel(held))));
    EXPECT_EQ(Parts().Session.rotation.intervalUnit, held);
    EXPECT_EQ(Ini(), IniWith(4, picture) + (held == IntervalUnit::Hours ? "IntervalUnit=hours\r\n" : ""));
  }
}

namespace {

// Where a button's own drawing (WM_PRINTCLIENT) leaves anything but the
// button face in its client area, right of column fromX: the first and the
// last row and the last column; -1 for none.
struct Ink {
  int firstRow = -1, lastRow = -1, lastColumn = -1;
};

Ink InkOf(HWND control, int fromX) {
  RECT client = {};
  GetClientRect(control, &client);
  const int width = client.right, height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  GdiFlush();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t faceBits = GetBValue(face) | GetGValue(face) << 8 | GetRValue(face) << 16;
  Ink ink;
  for (int y = 0; y < height; ++y)
    for (int x = fromX; x < width; ++x)
      if ((static_cast<const uint32_t*>(bits)[y * width + x] & 0xFFFFFF) != faceBits) {
        if (ink.firstRow < 0) ink.firstRow = y;
        ink.lastRow = y;
        ink.lastColumn = std::max(ink.lastColumn, x);
      }
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  return ink;
}

}  // namespace

// Every line of the check boxes' texts shows: a copy of the box as high as
// the dialog, laid out by the control itself, needs no more rows for its
// text than the box has, and the box itself shows all of them; the text of
// the box of one line ends within it, where a copy twice as wide ends it. The row's
// label fits on its line, and every choice of the list fits its field
// beside the arrow.
// Wine centres a wrapped text by the height of a wider wrap than the one
// it draws (two lines where it draws three), so the text sits lower in the
// box than Windows puts it; each box is high enough for either (three
// lines centred by Windows need 39 of its 48 pixels). With one monitor
// the box of a picture for each is disabled; its copy is too, as Wine
// draws a disabled box's text otherwise (greyed, a row and a column less).
// In the demo's Wine prefix the last letter of that disabled box's text is
// drawn cut, though the box reaches well past it; this test reads the box
// in the tests' own prefix, where Wine draws it whole, as Windows does.
TEST_F(SettingsDialog, TheCheckBoxesTheLabelAndTheListShowTheirWholeTexts) {
  struct Measured {
    int id;
    int lines;  // of the dialog's font at this width
    std::string text;
    Ink tall, own;
    int width = 0, height = 0;
  };
  std::vector<Measured> boxes = {{IDC_AUTOSTART, 3, "", {}, {}, 0, 0},
                                 {IDC_SCHEDULED_TASK, 3, "", {}, {}, 0, 0},
                                 {IDC_MONITOR_PICTURES, 1, "", {}, {}, 0, 0}};
  int widest = 0, field = 0, labelNeeds = 0, labelWidth = 0, widestUnit = 0, unitField = 0;
  const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
    d.InDialogThread([&] {
      // Right of the square and the gap beside it.
      const int textFrom = GetSystemMetrics(SM_CXMENUCHECK) + 4;
      for (Measured& box : boxes) {
        HWND control = d.Item(box.id);
        const std::wstring text = ShownText(control);
        box.text = Utf8(text);
        RECT client = {};
        GetClientRect(control, &client);
        box.width = client.right;
        box.height = client.bottom;
        // A box of one line is laid out twice as wide: its text's end
        // shows where the box cuts it.
        const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & 0xFFFF;
        const int width = style & BS_MULTILINE ? client.right : 2 * client.right;
        HWND tall = CreateWindowExW(0, L"button", text.c_str(), WS_CHILD | style, 0, 0, width, 400, d.Dialog(),
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(tall, WM_SETFONT, SendMessageW(control, WM_GETFONT, 0, 0), FALSE);
        EnableWindow(tall, IsWindowEnabled(control));  // drawn as the box is, greyed where it is disabled
        box.tall = InkOf(tall, textFrom);
        DestroyWindow(tall);
        box.own = InkOf(control, textFrom);
      }
      HWND list = d.Item(IDC_PLACEMENT);
      HDC dc = GetDC(list);
      // The widest of a list's rows in its own font.
      auto widestRow = [dc](HWND control, const auto& rows) {
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        int most = 0;
        for (const char* row : rows) {
          const std::wstring text = ProgramText(row);
          SIZE size = {};
          GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
          most = std::max(most, static_cast<int>(size.cx));
        }
        return most;
      };
      widest = widestRow(list, kPlacementRows);
      HWND label = GetWindow(list, GW_HWNDPREV);
      const std::wstring labelText = ShownText(label);
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
      SIZE size = {};
      GetTextExtentPoint32W(dc, labelText.c_str(), static_cast<int>(labelText.size()), &size);
      labelNeeds = size.cx;
      RECT client = {};
      GetClientRect(label, &client);
      labelWidth = client.right;
      HWND units = d.Item(IDC_INTERVAL_UNIT);
      widestUnit = widestRow(units, kUnitRows);
      ReleaseDC(list, dc);
      // The width of a drop-down's field, beside its arrow.
      auto fieldWidth = [](HWND control) {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        return GetComboBoxInfo(control, &info) ? static_cast<int>(info.rcItem.right - info.rcItem.left) : 0;
      };
      field = fieldWidth(list);
      unitField = fieldWidth(units);
    });
    d.Click(IDC_SETTINGS_CANCEL);
  });
  ASSERT_TRUE(outcome.appeared);
  for (const Measured& box : boxes) {
    SCOPED_TRACE(box.text);
    ASSERT_GE(box.tall.firstRow, 0) << "the copy shows its text";
    const int needed = box.tall.lastRow - box.tall.firstRow + 1;
    // More than one line less: a line of the dialog's font is over 12 rows.
    EXPECT_GT(needed, 12 * (box.lines - 1));
    EXPECT_LE(needed, box.height);
    EXPECT_EQ(box.own.lastRow - box.own.firstRow + 1, needed) << "rows of the text the box itself shows";
    EXPECT_LT(box.tall.lastColumn, box.width) << "the text ends within the box";
    EXPECT_EQ(box.own.lastColumn, box.tall.lastColumn) << "the box shows the text's end";
  }
  EXPECT_GT(widest, 0);
  EXPECT_LE(widest, field);
  EXPECT_GT(labelNeeds, 0);
  EXPECT_LE(labelNeeds, labelWidth) << "the row's label";
  EXPECT_GT(widestUnit, 0);
  EXPECT_LE(widestUnit, unitField) << "the unit's choices";
}

TEST_F(SettingsDialog, EnterActsAsOkFromTheFieldAndFromTheCheckBox) {
  for (int from : {IDC_INTERVAL, IDC_AUTOSTART}) {
    PendingPicture();
    Parts().Session.rotation.interval = 5;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      d.SetText(IDC_INTERVAL, "12");
      d.Key(VK_RETURN, false, d.Item(from));
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(Parts().Session.rotation.interval, 12);
    EXPECT_FALSE(Parts().Session.modified);
  }
}

TEST_F(SettingsDialog, CancelTheCloseBoxAndAltF4StoreNothing) {
  const struct {
    const char* how;
    std::function<void(DialogDriver&)> close;
  } cases[] = {
      {"Отмена", [](DialogDriver& d) { d.Click(IDC_SETTINGS_CANCEL); }},
      {"Tab to Отмена, Enter",
       [](DialogDriver& d) {
         d.Key(VK_TAB);
         EXPECT_EQ(d.Focus(), d.Item(IDC_SETTINGS_CANCEL));
         d.Key(VK_RETURN);
       }},
      {"the close box", [](DialogDriver& d) { d.Post(d.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](DialogDriver& d) { d.Key(VK_F4, true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    PendingPicture();
    Parts().Session.rotation.interval = 5;
    SetRunValue(HKEY_LOCAL_MACHINE, "\"C:\\Elsewhere\\Murivo.exe\" -w");
    DeleteFileA(Parts().Session.settingsPath.c_str());
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      d.SetText(IDC_INTERVAL, "9");
      SendMessageA(d.Item(IDC_AUTOSTART), BM_SETCHECK, BST_UNCHECKED, 0);
      c.close(d);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(Parts().Session.rotation.interval, 5);
    EXPECT_TRUE(Parts().Session.modified);
    EXPECT_FALSE(PathExists(Parts().Session.settingsPath));
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), "\"C:\\Elsewhere\\Murivo.exe\" -w");
  }
}

TEST_F(SettingsDialog, EscLeavesItOpen) {
  Parts().Session.rotation.interval = 5;
  bool openAfterEsc = false;
  const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
    d.SetText(IDC_INTERVAL, "9");
    d.Key(VK_ESCAPE);
    openAfterEsc = d.Open();
    d.Click(IDC_SETTINGS_CANCEL);
  });
  ASSERT_TRUE(outcome.appeared);
  EXPECT_TRUE(openAfterEsc);
  EXPECT_FALSE(outcome.leftOpen);
  EXPECT_EQ(Parts().Session.rotation.interval, 5);
}

namespace {

// A user's click on a check box: it toggles, then tells the dialog.
void Toggle(DialogDriver& d, int id) { d.Post(d.Item(id), BM_CLICK, 0, 0); }

LRESULT Checked(DialogDriver& d, int id) { return SendMessageA(d.Item(id), BM_GETCHECK, 0, 0); }

const char kSchedulerRefused[] =
    "Планировщик заданий Windows недоступен или отказал: смена после спящего режима не включена. "
    "Смена при загрузке операционной системы работает как прежде.";

}  // namespace

// The scheduled task's box reads the task of this copy when the dialog
// opens, follows the autostart box when that is checked, and OK registers
// or removes the task as it is left.
TEST_F(SettingsDialog, TheTaskBoxFollowsTheAutostartBoxAndOkRegistersOrRemovesTheTask) {
  const std::wstring name = ScheduledTaskName();
  SetRunValue(HKEY_CURRENT_USER, std::nullopt);
  BoxAnswerer none;
  struct Step {
    const char* what;
    bool taskAtOpen;
    std::function<void(DialogDriver&)> act;
    bool autostartAfter, taskAfter;
  } steps[] = {
      {"checking autostart checks the task box", false,
       [](DialogDriver& d) {
         EXPECT_NE(IsWindowEnabled(d.Item(IDC_SCHEDULED_TASK)), FALSE);
         Toggle(d, IDC_AUTOSTART);
         EXPECT_EQ(Checked(d, IDC_SCHEDULED_TASK), BST_CHECKED);
       },
       true, true},
      {"clearing the task box alone", true, [](DialogDriver& d) { Toggle(d, IDC_SCHEDULED_TASK); }, true, false},
      {"checking it alone", false, [](DialogDriver& d) { Toggle(d, IDC_SCHEDULED_TASK); }, true, true},
      {"clearing autostart leaves the task box", true,
       [](DialogDriver& d) {
         Toggle(d, IDC_AUTOSTART);
         EXPECT_EQ(Checked(d, IDC_SCHEDULED_TASK), BST_CHECKED);
       },
       false, true},
      {"autostart checked again, the task box cleared by the user", true,
       [](DialogDriver& d) {
         Toggle(d, IDC_SCHEDULED_TASK);
         Toggle(d, IDC_AUTOSTART);
         EXPECT_EQ(Checked(d, IDC_SCHEDULED_TASK), BST_CHECKED);
         Toggle(d, IDC_SCHEDULED_TASK);
       },
       true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    LRESULT atOpen = -1;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      atOpen = Checked(d, IDC_SCHEDULED_TASK);
      step.act(d);
      d.Click(IDC_SETTINGS_OK);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(atOpen, step.taskAtOpen ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(AutostartRegistered(), step.autostartAfter);
    EXPECT_EQ(RegisteredTaskXml(name).has_value(), step.taskAfter);
  }
  EXPECT_TRUE(none.Boxes().empty());
}

// The task's name holds the folder: a copy that moved shows the old
// folder's task as off, and checking the box registers its own beside it.
TEST_F(SettingsDialog, AMovedCopyShowsTheOldFoldersTaskAsOffAndRegistersItsOwn) {
  TempFolder before;
  SetProgramDirForTests(before.Path());
  RegisterScheduledTask(std::nullopt);
  const std::wstring oldName = ScheduledTaskName();
  SetProgramDirForTests(folder_.Path());
  LRESULT atOpen = -1;
  const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
    atOpen = Checked(d, IDC_SCHEDULED_TASK);
    Toggle(d, IDC_SCHEDULED_TASK);
    d.Click(IDC_SETTINGS_OK);
  });
  ASSERT_TRUE(outcome.appeared);
  EXPECT_EQ(atOpen, BST_UNCHECKED);
  EXPECT_TRUE(RegisteredTaskXml(ScheduledTaskName()));
  EXPECT_TRUE(RegisteredTaskXml(oldName));
  DeleteTask(oldName);
}

// Windows XP has no Task Scheduler 2.0: the box is there, disabled and
// cleared, and the autostart box checks nothing else.
TEST_F(SettingsDialog, OnASystemWithoutTheTaskSchedulerTheTaskBoxIsDisabled) {
  SetTaskSchedulerForTests(TaskSchedulerForTests::MissingAsOnXp);
  SetRunValue(HKEY_CURRENT_USER, std::nullopt);
  BoxAnswerer none;
  BOOL enabled = TRUE;
  HWND box = nullptr;
  LRESULT atOpen = -1, afterAutostart = -1;
  const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
    box = d.Item(IDC_SCHEDULED_TASK);
    enabled = IsWindowEnabled(box);
    atOpen = Checked(d, IDC_SCHEDULED_TASK);
    Toggle(d, IDC_AUTOSTART);
    afterAutostart = Checked(d, IDC_SCHEDULED_TASK);
    d.Click(IDC_SETTINGS_OK);
  });
  ASSERT_TRUE(outcome.appeared);
  EXPECT_FALSE(outcome.leftOpen);
  ASSERT_TRUE(box) << "the box is there all the same";
  EXPECT_EQ(enabled, FALSE);
  EXPECT_EQ(atOpen, BST_UNCHECKED);
  EXPECT_EQ(afterAutostart, BST_UNCHECKED);
  EXPECT_TRUE(AutostartRegistered());
  EXPECT_TRUE(none.Boxes().empty());
  SetTaskSchedulerForTests(TaskSchedulerForTests::System);
  EXPECT_FALSE(RegisteredTaskXml(ScheduledTaskName()));
}

// A scheduler that cannot be reached (a stopped service) is told once, in
// a box owned by the dialog, when the user checks the box, directly or by
// the autostart box; the box stays cleared, OK then stores the rest and
// asks nothing more, and the autostart entry is written as ever.
TEST_F(SettingsDialog, ASchedulerThatRefusesIsToldOnceAndTheBoxStaysCleared) {
  for (int checked : {IDC_SCHEDULED_TASK, IDC_AUTOSTART}) {
    SCOPED_TRACE(checked);
    SetTaskSchedulerForTests(TaskSchedulerForTests::Stopped);
    SetRunValue(HKEY_CURRENT_USER, std::nullopt);
    HWND dialog = nullptr;
    LRESULT after = -1;
    BoxAnswerer answerer({{"Ошибка", kSchedulerRefused}});
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      dialog = d.Dialog();
      Toggle(d, checked);
      after = Checked(d, IDC_SCHEDULED_TASK);
      d.Click(IDC_SETTINGS_OK);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(after, BST_UNCHECKED);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].owner, dialog);
    EXPECT_EQ(AutostartRegistered(), checked == IDC_AUTOSTART);
    SetTaskSchedulerForTests(TaskSchedulerForTests::System);
    EXPECT_FALSE(RegisteredTaskXml(ScheduledTaskName()));
  }
}

// With the task's box checked, OK registers the task repeating at an
// interval of hours or minutes, and without a repetition for days.
TEST_F(SettingsDialog, OkRegistersTheTaskRepeatingAtTheIntervalOfHoursOrMinutes) {
  const std::wstring name = ScheduledTaskName();
  std::vector<std::wstring> seen;
  std::wstring expected[3];
  const struct {
    const char* typed;
    int downs;
    TaskRepetition repetition;
  } cases[] = {{"90", 2, 90}, {"3", 1, 180}, {"2", 0, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Parts().Session.rotation.intervalUnit = IntervalUnit::Days;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      d.SetText(IDC_INTERVAL, c.typed);
      for (int i = 0; i < c.downs; ++i) d.Key(VK_DOWN, false, d.Item(IDC_INTERVAL_UNIT));
      if (Checked(d, IDC_SCHEDULED_TASK) != BST_CHECKED) Toggle(d, IDC_SCHEDULED_TASK);
      d.Click(IDC_SETTINGS_OK);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    const std::optional<std::wstring> xml = RegisteredTaskXml(name);
    ASSERT_TRUE(xml);
    // Wine's scheduler gives back no triggers; on Windows the repetition
    // itself is read back.
    if (!UnderWine())
      EXPECT_EQ(XmlElements(*xml, L"Interval"),
                c.repetition ? std::vector<std::wstring>{RepetitionDuration(*c.repetition)} : std::vector<std::wstring>{});
  }
}

GROUPED_SUITE(kRunsAlone, AboutBox);

// A picture for each monitor: with one monitor (the system's under Wine)
// the box is disabled, shows the held choice and OK keeps it; with two it
// is the user's, kept with OK in the file after the entries and shown
// again from there; Cancel keeps nothing.
TEST_F(SettingsDialog, TheMonitorsBoxIsTheUsersOnlyWithMoreThanOneMonitor) {
  const struct {
    const char* name;
    std::optional<std::vector<MonitorArea>> monitors;  // nothing: the system's
    bool held;
    bool click;
    int close;
    bool enabled;
    bool stored;
    std::string tail;  // of the file after OK; nothing written with Cancel
  } cases[] = {
      {"one monitor, off", std::nullopt, false, false, IDC_SETTINGS_OK, false, false, ""},
      {"one monitor, held on", std::nullopt, true, false, IDC_SETTINGS_OK, false, true, "MonitorPictures=1\r\n"},
      {"one monitor named by the seam", std::vector<MonitorArea>{{{0, 0, 1024, 768}, true}}, true, false,
       IDC_SETTINGS_OK, false, true, "MonitorPictures=1\r\n"},
      {"two monitors, checked", TwoMonitors(), false, true, IDC_SETTINGS_OK, true, true, "MonitorPictures=1\r\n"},
      {"two monitors, cleared", TwoMonitors(), true, true, IDC_SETTINGS_OK, true, false, ""},
      {"two monitors, checked and cancelled", TwoMonitors(), false, true, IDC_SETTINGS_CANCEL, true, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetMonitorsForTests(c.monitors);
    const std::string picture = PendingPicture();
    Parts().Session.rotation.interval = 5;
    Parts().Session.rotation.picturePerMonitor = c.held;
    WriteBytes(folder_ / "MV.ini", "");
    BOOL enabled = FALSE;
    LRESULT atOpen = -1;
    HWND before = nullptr, placement = nullptr;
    const DialogOutcome outcome = RunSettings(Parts(), [&](DialogDriver& d) {
      HWND box = d.Item(IDC_MONITOR_PICTURES);
      enabled = IsWindowEnabled(box);
      atOpen = Checked(d, IDC_MONITOR_PICTURES);
      before = GetWindow(box, GW_HWNDPREV);
      placement = d.Item(IDC_PLACEMENT);
      if (c.click) Toggle(d, IDC_MONITOR_PICTURES);
      d.Click(c.close);
    });
    ASSERT_TRUE(outcome.appeared);
    EXPECT_FALSE(outcome.leftOpen);
    EXPECT_EQ(enabled != FALSE, c.enabled);
    EXPECT_EQ(atOpen, c.held ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(before, placement) << "after the placement, in the tab order too";
    const bool ok = c.close == IDC_SETTINGS_OK;
    EXPECT_EQ(Parts().Session.rotation.picturePerMonitor, ok ? c.stored : c.held);
    EXPECT_EQ(Ini(), ok ? IniWith(5, picture) + c.tail : "");
    if (!ok) continue;

    // Opened again, from the file as the next start reads it.
    Parts().Session = RotationSession();
    Parts().Session.settingsPath = folder_ / "MV.ini";
    ASSERT_TRUE(ReadSettingsAsSaved(Parts().Session));
    LRESULT again = -1;
    ASSERT_TRUE(RunSettings(Parts(), [&](DialogDriver& d) {
                  again = Checked(d, IDC_MONITOR_PICTURES);
                  d.Click(IDC_SETTINGS_CANCEL);
                }).appeared);
    EXPECT_EQ(again, c.stored ? BST_CHECKED : BST_UNCHECKED);
  }
}

TEST_F(AboutBox, ShowsTheProgramAndTheMakersAddresses) {
  std::vector<std::string> texts;
  const DialogOutcome outcome = RunDialog(IDD_ABOUT, AboutDlgProc, Parts().Main, [&](DialogDriver& d) {
    for (const ControlSeen& control : ControlsOf(d.Dialog())) texts.push_back(control.text);
    d.Click(IDOK);
  });
  ASSERT_TRUE(outcome.appeared);
  EXPECT_EQ(texts, (std::vector<std::string>{"OK", "", "Murivo v2.5", AboutNotice, "MAINICON",
                                             "Программа для автоматической смены фоновых изображений рабочего "
                                             "стола Windows",
                                             "", "", AboutWebAddress, "Web-site:", AboutMailAddress, "E-mail:"}));
  // Neutral values that name nobody: the reserved example domain.
  EXPECT_NE(std::string(AboutWebAddress).find("example.org"), std::string::npos);
  EXPECT_NE(std::string(AboutMailAddress).find("@example.org"), std::string::npos);
  EXPECT_NE(std::string(AboutNotice).find('\n'), std::string::npos) << "two lines";
}

TEST_F(AboutBox, OkEnterTheCloseBoxAndAltF4CloseItAndEscDoesNot) {
  const struct {
    const char* how;
    std::function<void(DialogDriver&)> act;
    bool closes;
  } cases[] = {
      {"OK", [](DialogDriver& d) { d.Click(IDOK); }, true},
      {"Enter", [](DialogDriver& d) { d.Key(VK_RETURN); }, true},
      {"the close box", [](DialogDriver& d) { d.Post(d.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
      {"Alt+F4", [](DialogDriver& d) { d.Key(VK_F4, true); }, true},
      {"Esc", [](DialogDriver& d) { d.Key(VK_ESCAPE); }, false},
      {"OK with a notification code", [](DialogDriver& d) { d.Post(d.Dialog(), WM_COMMAND, MAKEWPARAM(IDOK, 1), 0); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const DialogOutcome outcome = RunDialog(IDD_ABOUT, AboutDlgProc, Parts().Main, c.act);
    ASSERT_TRUE(outcome.appeared);
    EXPECT_EQ(outcome.leftOpen, !c.closes);
    if (c.closes) {
      EXPECT_EQ(outcome.result, 1);
    }
  }
}

TEST_F(AboutBox, TheLinkButtonsOpenTheirTargetsAndLeaveTheBoxOpen) {
  ShellOpenRecorder shell;
  bool openAfterWeb = false, openAfterMail = false;
  const DialogOutcome outcome = RunDialog(IDD_ABOUT, AboutDlgProc, Parts().Main, [&](DialogDriver& d) {
    d.Click(IDC_ABOUT_WEB);
    openAfterWeb = d.Open();
    shell.WaitFor(1);
    d.Click(IDC_ABOUT_MAIL);
    openAfterMail = d.Open();
    shell.WaitFor(2);
    d.Click(IDOK);
  });
  ASSERT_TRUE(outcome.appeared);
  EXPECT_TRUE(openAfterWeb);
  EXPECT_TRUE(openAfterMail);
  EXPECT_EQ(shell.Targets(), (std::vector<std::string>{AboutWebAddress, std::string("mailto:") + AboutMailAddress}));
}
