// The editor window as a user meets it: started without an argument it
// shows the list from MV.ini in sorted order, sits centred on the screen
// with its controls in place, refuses a second copy of itself, and asks
// about unsaved changes once when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/test_groups.h"

namespace {

const char kQuestion[] = "Были проведены изменения.\rСохранить ?";

std::string Shown(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// ---------------------------------------------------------------------------

TEST(MainWindow, StartUpFillsTheListInSortedOrder) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"c.bmp", "A.bmp", "b.bmp"});
  const std::string content = SettingsText({.frequence = 3, .lastChange = 5, .names = paths, .shown = "010"});
  folder.WriteIni(content);

  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  EXPECT_EQ(run.ListRows(), (std::vector<std::string>{paths[1], paths[2], paths[0]}));
  EXPECT_EQ(run.Selection(), -1);
  EXPECT_EQ(run.PathText(), "");

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty()) << "nothing was changed, so nothing is asked";
  EXPECT_EQ(folder.ReadIni(), content);
}

GROUPED_TEST(kAlsoUnderCodePage1252, MainWindow, ASecondStartShowsOnlyTheNotice) {
  ProgramFolder folder;
  folder.WriteIni(kDefaultSettingsText);
  WindowRun first(folder);
  ASSERT_TRUE(first.WaitUntilReady());

  ProgramFolder other;  // its own folder: a second copy must not even read its settings
  ProgramRun second(other, "", {.boxes = {AlreadyRunningBox()}});
  EXPECT_EQ(second.WaitForExit(), 0u);
  ASSERT_EQ(second.Boxes().size(), 1u);
  const BoxSeen& box = second.Boxes()[0];
  EXPECT_EQ(box.caption, "Murivo");
  EXPECT_EQ(box.text, "Приложение уже запущено !");
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.icon, IconColour::Blue);
  EXPECT_TRUE(box.hasOk);
  for (const WindowSeen& window : box.otherWindows) EXPECT_NE(window.className, "Murivo");
  EXPECT_EQ(other.Entries(), std::vector<std::string>{"Murivo.exe"});

  EXPECT_EQ(first.Close(), 0u);
  EXPECT_TRUE(first.Boxes().empty());
}

// The test screen is 1024 x 768: (512 - 275, 384 - 207.5) = (237, 176.5),
// and the half goes to the even neighbour, 176.
GROUPED_TEST(kAlsoUnderCodePage1252, MainWindow, IsCentredWithItsCaptionStyleAndClass) {
  ProgramFolder folder;
  folder.WriteIni(kDefaultSettingsText);
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  HWND main = run.MainWindow();

  EXPECT_EQ(Shown(WindowRect(main)), Shown({237, 176, 237 + 550, 176 + 415}));
  EXPECT_EQ(WindowTextOf(main), "Изменение фоновых изображений Windows");
  const LONG style = WindowStyle(main);
  const LONG shape = WS_POPUP | WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  EXPECT_EQ(style & shape, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) << std::hex << style;
  EXPECT_EQ(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetClassLongA(main, GCL_STYLE), CS_HREDRAW | CS_VREDRAW);
  EXPECT_NE(GetMenu(main), nullptr) << "the class menu";

  // The viewer: hidden, owned by the main window, topmost, a bare popup.
  std::vector<HWND> viewers;
  for (HWND window : AllTopLevelWindows(run.ProcessId(), "TViewMV")) viewers.push_back(window);
  ASSERT_EQ(viewers.size(), 1u);
  HWND viewer = viewers[0];
  EXPECT_FALSE(IsWindowVisible(viewer));
  EXPECT_EQ(GetWindow(viewer, GW_OWNER), main);
  EXPECT_EQ(WindowTextOf(viewer), "Просмотр");
  // The system adds WS_CLIPSIBLINGS to every top-level window.
  EXPECT_EQ(static_cast<DWORD>(WindowStyle(viewer)) & ~DWORD{WS_CLIPSIBLINGS}, static_cast<DWORD>(WS_POPUP));
  EXPECT_NE(GetWindowLongA(viewer, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(Shown(WindowRect(viewer)), Shown({10, 10, 410, 310}));
  EXPECT_EQ(GetClassLongA(viewer, GCL_STYLE), CS_HREDRAW | CS_VREDRAW);

  EXPECT_EQ(run.Close(), 0u);
}

// Under Wine another process's menu cannot be read: the menu resource is
// read from the program file itself.
TEST(MainWindow, TheClassMenuHoldsTheAboutCommand) {
  ProgramFolder folder;
  HMODULE program = LoadLibraryExA(folder.ExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HMENU menu = LoadMenuA(program, IDR_WINDOWMENU);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(IDM_ABOUT));
  char text[64] = {};
  GetMenuStringA(menu, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&О программе...");
  DestroyMenu(menu);
  FreeLibrary(program);
}

GROUPED_TEST(kAlsoUnderCodePage1252, MainWindow, HasItsElevenControlsInOrder) {
  ProgramFolder folder;
  // Enough rows for the list box to need its scroll bar.
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("p" + std::to_string(100 + i) + ".bmp");
  const auto paths = AddPictures(folder, names);
  folder.WriteIni(SettingsText({.names = paths, .shown = std::string(paths.size(), '0')}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND main = run.MainWindow();

  const struct {
    const char* className;
    const char* text;
    LONG style;  // beyond WS_CHILD and WS_VISIBLE, among the bits checked
    int id;
    RECT rect;
  } expected[] = {
      {"Edit", "", ES_MULTILINE | ES_AUTOHSCROLL, IDC_PATH, {10, 15, 315, 35}},
      {"ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, IDC_LIST, {10, 50, 315, 350}},
      {"Button", "...", 0, IDC_BROWSE, {325, 13, 350, 38}},
      {"Button", "Добавить", 0, IDC_ADD, {360, 13, 450, 38}},
      {"Button", "Удалить", 0, IDC_DELETE, {325, 50, 415, 75}},
      {"Button", "Сохранить", 0, IDC_SAVE, {325, 85, 415, 110}},
      {"Button", "Просмотр", 0, IDC_VIEW, {325, 120, 415, 145}},
      {"Button", "Установить", 0, IDC_SET, {425, 120, 515, 145}},
      {"Button", "Установки...", 0, IDC_SETTINGS, {425, 85, 515, 110}},
      {"Static", "", SS_CENTER | SS_PATHELLIPSIS, 0, {315, 160, 537, 180}},
  };
  // Children come in the order of their creation.
  std::vector<HWND> children;
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  ASSERT_EQ(children.size(), 11u);
  const LONG checked = WS_BORDER | WS_VSCROLL | WS_HSCROLL | 0xFFFF;  // the class's own style bits
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    HWND child = children[i];
    SCOPED_TRACE("control " + std::to_string(i + 1) + " (" + e.className + " " + std::to_string(e.id) + ")");
    EXPECT_STRCASEEQ(ClassNameOf(child).c_str(), e.className);
    EXPECT_EQ(WindowTextOf(child), e.text);
    EXPECT_EQ(GetDlgCtrlID(child), e.id);
    const LONG style = WindowStyle(child);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    // A push button is BS_PUSHBUTTON, 0; the edit has neither automatic scroll.
    // The list box's horizontal scroll bar shows while a row is wider than
    // the list (its WS_HSCROLL bit with it).
    const LONG shownScrollBar = e.id == IDC_LIST ? style & WS_HSCROLL : 0;
    EXPECT_EQ(style & checked & ~shownScrollBar, e.style) << std::hex << style;
    const LONG exStyle = GetWindowLongA(child, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & ~WS_EX_NOPARENTNOTIFY & ~WS_EX_CLIENTEDGE, 0) << std::hex << exStyle;
    RECT rect = ChildRect(main, child);
    if (e.id == IDC_LIST) {
      // Without LBS_NOINTEGRALHEIGHT the list box shows whole rows only,
      // above the room of its horizontal scroll bar.
      const int rowHeight = static_cast<int>(SendMessageW(child, LB_GETITEMHEIGHT, 0, 0));
      EXPECT_GT(rect.bottom, e.rect.bottom - rowHeight - GetSystemMetrics(SM_CYHSCROLL));
      EXPECT_LE(rect.bottom, e.rect.bottom);
      rect.bottom = e.rect.bottom;
    }
    EXPECT_EQ(Shown(rect), Shown(e.rect));
  }
  // Wine's edit takes WS_BORDER out of its style and draws the border
  // itself: a grey line at its left edge, white inside.
  const RECT edit = WindowRect(children[0]);
  HDC screen = GetDC(nullptr);
  const COLORREF edge = GetPixel(screen, edit.left, (edit.top + edit.bottom) / 2);
  const COLORREF inside = GetPixel(screen, edit.left + 4, (edit.top + edit.bottom) / 2);
  ReleaseDC(nullptr, screen);
  EXPECT_NE(edge, RGB(255, 255, 255)) << "no border drawn";
  EXPECT_EQ(inside, RGB(255, 255, 255)) << std::hex << inside;
  // The status bar ignores the rectangle it is given and lies along the
  // bottom of the client area.
  HWND status = children[10];
  EXPECT_STRCASEEQ(ClassNameOf(status).c_str(), "msctls_statusbar32");
  EXPECT_EQ(GetDlgCtrlID(status), 0);
  RECT client = {};
  GetClientRect(main, &client);
  const RECT bar = ChildRect(main, status);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_GT(bar.bottom - bar.top, 10);

  EXPECT_EQ(run.Close(), 0u);
}

TEST(MainWindow, ClosingWithUnsavedChangesAsksOnce) {
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "answered Yes" : "answered No");
    ProgramFolder folder;
    const auto paths = AddPictures(folder, {"one.bmp", "two.bmp"});
    const std::string content = SettingsText({.frequence = 2, .lastChange = 7, .names = {paths[0]}, .shown = "1"});
    folder.WriteIni(content);
    WindowRun run(folder, {.boxes = {SaveQuestionBox(answer)}});
    ASSERT_TRUE(run.WaitUntilReady());
    run.SetPathText(paths[1]);
    ASSERT_TRUE(run.Press(IDC_ADD));
    ASSERT_EQ(run.ListRows(), paths);

    EXPECT_EQ(run.Close(), 0u);
    ASSERT_EQ(run.Boxes().size(), 1u);
    const BoxSeen& box = run.Boxes()[0];
    EXPECT_EQ(box.caption, "WinMurivo");
    EXPECT_EQ(box.text, kQuestion);
    EXPECT_TRUE(box.hasYes && box.hasNo);
    EXPECT_EQ(box.icon, IconColour::Blue);
    EXPECT_EQ(box.owner, run.MainWindow());
    EXPECT_EQ(folder.ReadIni(),
              answer == IDYES ? SettingsText({.frequence = 2, .lastChange = 7, .names = paths, .shown = "10"})
                              : content);
  }
}

// Every repaint writes the selected entry into the path edit, over what the
// user typed there.
TEST(MainWindow, ARepaintPutsTheSelectedEntryBackIntoThePathEdit) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  folder.WriteIni(SettingsText({.names = paths, .shown = "00"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(1));
  run.SetPathText("typed");
  ASSERT_EQ(run.PathText(), "typed");
  ASSERT_TRUE(InvalidateRect(run.MainWindow(), nullptr, TRUE));
  EXPECT_TRUE(run.WaitUntil([&] { return run.PathText() == paths[1]; }, 10000)) << run.PathText();
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

// Real input: Enter on the list box is the program's (the selected picture
// full screen, which reads the selected entry into the path edit); the
// list box never sees it.
TEST(MainWindow, EnterOnTheListIsTakenByTheMessageLoop) {
  ProgramFolder folder;
  const auto paths = AddPictures(folder, {"a.bmp", "b.bmp"});
  folder.WriteIni(SettingsText({.names = paths, .shown = "00"}));
  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND list = run.Control(WindowRun::kListId);
  const RECT rect = WindowRect(list);
  const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_TRUE(RealInput("mousemove " + std::to_string(rect.left + 40) + " " +
                        std::to_string(rect.top + 2 + rowHeight * 3 / 2) + " click 1"));
  ASSERT_TRUE(run.WaitUntil([&] { return run.Selection() == 1 && run.PathText() == paths[1]; }, 10000));
  run.SetPathText("typed");
  ASSERT_TRUE(RealInput("key Return"));
  EXPECT_TRUE(run.WaitUntil([&] { return run.PathText() == paths[1]; }, 10000)) << run.PathText();
  EXPECT_EQ(run.Selection(), 1);
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

}  // namespace
