// The full-screen viewer: a real popup of this process with the program's
// viewer procedure, over real stand-ins for the main window's controls.
#include "ui/viewer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/rotation/session.h"
#include "support/box_answerer.h"
#include "support/editor_windows.h"
#include "support/fixtures.h"
#include "support/held_pictures.h"
#include "support/program_boxes.h"
#include "support/screen.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"
#include "ui/list_editing.h"
#include "ui/preview.h"
#include "ui/viewer_popup.h"
#include "ui/window_state.h"

namespace {

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = std::make_unique<EditorWindows>();
    // Three pictures, in the list's sorted order, each with the independent
    // decoder's picture to compare the screen with.
    const char* fixtures[] = {"colour.jpg", "progressive.jpg", "flat.jpg"};
    for (int i = 0; i < 3; ++i) {
      rows_.push_back(folder_ / (std::to_string(i + 1) + " " + fixtures[i]));
      WriteBytes(rows_.back(), ReadBytes(FixturePath(fixtures[i])));
      references_.push_back(FixturePath(std::string(fixtures[i]).replace(std::string(fixtures[i]).size() - 4, 4, ".ref.bmp")));
    }
    windows_->Fill(rows_);
    // The window drawn with its rows (and the list's scroll bar they
    // bring), as a user sees it before opening the viewer.
    windows_->Pump();
  }
  void TearDown() override { windows_.reset(); }
  WindowState& Parts() const { return windows_->Parts(); }

  HWND Viewer() const { return windows_->Viewer(); }
  int Selection() const { return static_cast<int>(SendMessageA(windows_->List(), LB_GETCURSEL, 0, 0)); }
  void Select(int row) const { SendMessageA(windows_->List(), LB_SETCURSEL, static_cast<WPARAM>(row), 0); }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) const {
    return SendMessageA(Viewer(), message, wParam, lParam);
  }
  // What a user's keyboard or mouse gives, through this thread's input
  // queue and the loop's TranslateMessage.
  void Type(std::vector<INPUT> inputs) const {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    windows_->Pump();
  }
  static INPUT Key(WORD key, bool up = false) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
  }
  static INPUT Mouse(DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = 30000;
    in.mi.dy = 30000;
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
  }
  // Opens the viewer on row, and checks it took the screen and the focus.
  void Open(int row) {
    Select(row);
    ShowPicture(Parts(), rows_[static_cast<size_t>(row)], true);
    windows_->Pump();
    ASSERT_TRUE(IsWindowVisible(Viewer()));
    ASSERT_EQ(GetFocus(), Viewer());
  }
  void ExpectHiddenWithTheListFocused(const std::string& what) const {
    EXPECT_TRUE(IsWindow(Viewer())) << what;
    EXPECT_FALSE(IsWindowVisible(Viewer())) << what;
    EXPECT_EQ(GetFocus(), windows_->List()) << what;
  }
  int ScreenMismatches(const std::string& reference, std::string* first) const {
    RECT client = {};
    GetClientRect(Viewer(), &client);
    return CountStretchMismatches(CaptureClient(Viewer()), 0, 0, client.right, client.bottom,
                                  ReadBmpFile(reference), Stretch::Averaged, 0, first);
  }

  TempFolder folder_;
  std::unique_ptr<EditorWindows> windows_;
  std::vector<std::string> rows_, references_;
};

GROUPED_SUITE(kRunsAlone, ViewerTest);

TEST_F(ViewerTest, ViewCoversTheScreenWithThePicture) {
  Open(1);
  RECT window = {}, client = {};
  GetWindowRect(Viewer(), &window);
  GetClientRect(Viewer(), &client);
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(EqualRect(&window, &screen));
  EXPECT_TRUE(EqualRect(&client, &screen));
  EXPECT_TRUE(IsZoomed(Viewer()));
  EXPECT_TRUE(GetWindowLongA(Viewer(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetForegroundWindow(), Viewer());
  std::string first;
  EXPECT_EQ(ScreenMismatches(references_[1], &first), 0) << first;
  ASSERT_TRUE(Parts().ImageBitmap);
  EXPECT_EQ(Parts().ImageBitmap->Width(), screen.right);
  EXPECT_EQ(Parts().ImageBitmap->Height(), screen.bottom);
  // What the screen itself shows, as another program would read it.
  Pixels shot = CaptureScreen();
  ASSERT_EQ(shot.problem, "");
  EXPECT_EQ(CountStretchMismatches(shot, 0, 0, screen.right, screen.bottom, ReadBmpFile(references_[1]),
                                   Stretch::Averaged, 0, &first),
            0)
      << first;
}

TEST_F(ViewerTest, WithoutAPictureItIsNotOpenedOrShowsItsBackground) {
  // No path: nothing is shown, nothing changes.
  ShowPicture(Parts(), "", true);
  EXPECT_FALSE(IsWindowVisible(Viewer()));
  EXPECT_EQ(Parts().PreviewPath, "");
  // A file that does not load as a bitmap: the viewer's background, not
  // the picture shown before.
  Open(0);
  ShowPicture(Parts(), folder_ / "missing.bmp", true);
  EXPECT_TRUE(IsWindowVisible(Viewer()));
  ASSERT_TRUE(Parts().ImageBitmap);
  EXPECT_TRUE(Parts().ImageBitmap->Empty());
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const Rgb background = {GetRValue(frame), GetGValue(frame), GetBValue(frame)};
  const Pixels shot = CaptureClient(Viewer());
  ASSERT_EQ(shot.problem, "");
  int other = 0;
  for (const Rgb& pixel : shot.rgb) other += !(pixel == background);
  EXPECT_EQ(other, 0);
}

TEST_F(ViewerTest, UpAndDownStepThroughTheListWithoutWrapping) {
  const struct {
    int from;  // -1: nothing selected, the viewer opened on another picture
    WORD key;
    LPARAM lParam;
    int to;  // the selection afterwards; the picture shown when it moved
  } cases[] = {
      {1, VK_DOWN, 1, 2},
      {1, VK_UP, 1, 0},
      {0, VK_UP, 1, 0},    // no wrap at the top
      {2, VK_DOWN, 1, 2},  // nor at the bottom
      {-1, VK_DOWN, 1, 0},
      {-1, VK_UP, 1, -1},
      {0, VK_DOWN, 3, 1},  // a held key's repeat count is not read: one entry a message
      {1, VK_LEFT, 1, 1},
      {1, VK_RIGHT, 1, 1},
      {1, VK_NEXT, 1, 1},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.from) + " key " + std::to_string(c.key);
    Select(c.from);
    const std::string opened = c.from >= 0 ? rows_[static_cast<size_t>(c.from)] : FixturePath("grey.jpg");
    ShowPicture(Parts(), opened, true);
    SetWindowTextA(windows_->Edit(), "typed");
    Send(WM_KEYDOWN, c.key, c.lParam);
    // Posted, not sent: the list takes the new selection from the loop.
    EXPECT_EQ(Selection(), c.from) << what;
    windows_->Pump();
    EXPECT_EQ(Selection(), c.to) << what;
    EXPECT_TRUE(IsWindowVisible(Viewer())) << what;
    if (c.to != c.from) {
      const std::string& shown = rows_[static_cast<size_t>(c.to)];
      EXPECT_EQ(Parts().PreviewPath, shown) << what;
      EXPECT_TRUE(Parts().PreviewFullScreen) << what;
      EXPECT_EQ(TextOf(windows_->Edit()), shown) << what;
      std::string first;
      EXPECT_EQ(ScreenMismatches(references_[static_cast<size_t>(c.to)], &first), 0) << what << ": " << first;
    } else {
      EXPECT_EQ(Parts().PreviewPath, opened) << what;
      EXPECT_EQ(TextOf(windows_->Edit()), "typed") << what;
    }
  }
}

// A settings file may keep an empty name, which has no row: Count is then
// larger than the list, and Down stops at the list's last row all the same.
TEST_F(ViewerTest, DownStopsAtTheLastRowWhenTheListHasFewerRowsThanNames) {
  AddHeldPicture(Parts().Session, "");
  for (int from : {1, 2}) {
    const int to = from + 1 < 3 ? from + 1 : from;
    Open(from);
    SetWindowTextA(windows_->Edit(), "typed");
    Send(WM_KEYDOWN, VK_DOWN, 1);
    windows_->Pump();
    EXPECT_EQ(Selection(), to) << "Down from row " << from;
    EXPECT_EQ(TextOf(windows_->Edit()), to != from ? rows_[static_cast<size_t>(to)] : "typed") << "Down from row " << from;
    EXPECT_EQ(Parts().PreviewPath, rows_[static_cast<size_t>(to)]) << "Down from row " << from;
    EXPECT_TRUE(IsWindowVisible(Viewer())) << "Down from row " << from;
  }
}

TEST_F(ViewerTest, ACharacterAClickAFocusLossOrACloseHidesItAndItOpensAgain) {
  const struct {
    const char* what;
    UINT message;
    WPARAM wParam;
  } cases[] = {
      {"Esc", WM_CHAR, VK_ESCAPE},
      {"a letter", WM_CHAR, 'a'},
      {"Space", WM_CHAR, ' '},
      {"left button", WM_LBUTTONDOWN, MK_LBUTTON},
      {"right button", WM_RBUTTONDOWN, MK_RBUTTON},
      {"middle button", WM_MBUTTONDOWN, MK_MBUTTON},
      {"system close", WM_SYSCOMMAND, SC_CLOSE},
      {"close from elsewhere", WM_CLOSE, 0},
  };
  for (const auto& c : cases) {
    Open(0);
    const LRESULT result = Send(c.message, c.wParam);
    ExpectHiddenWithTheListFocused(c.what);
    if (c.message == WM_SYSCOMMAND || c.message == WM_CLOSE) {
      EXPECT_EQ(result, 0) << c.what;
    }
  }
  // Another window taking the focus: a control of the main window, or the
  // window of another program. The focus stays where it went.
  Open(0);
  SetFocus(windows_->Edit());
  EXPECT_FALSE(IsWindowVisible(Viewer())) << "focus to the path edit";
  EXPECT_TRUE(IsWindow(Viewer()));
  Open(0);
  HWND other = CreateWindowExA(0, "static", "another program", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  SetActiveWindow(other);
  windows_->Pump();
  EXPECT_FALSE(IsWindowVisible(Viewer())) << "another program";
  EXPECT_TRUE(IsWindow(Viewer()));
  DestroyWindow(other);
  // Every way leaves a viewer that the next view shows at once.
  Open(2);
  std::string first;
  EXPECT_EQ(ScreenMismatches(references_[2], &first), 0) << first;
}

TEST_F(ViewerTest, RealKeysAndClicksHideItOrStepOrDoNothing) {
  struct Case {
    const char* what;
    std::vector<INPUT> input;
    bool hides;
  };
  const std::vector<Case> cases = {
      {"Esc", {Key(VK_ESCAPE), Key(VK_ESCAPE, true)}, true},
      {"Enter", {Key(VK_RETURN), Key(VK_RETURN, true)}, true},
      {"Alt+F4", {Key(VK_MENU), Key(VK_F4), Key(VK_F4, true), Key(VK_MENU, true)}, true},
      {"a click", {Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)}, true},
      {"Left", {Key(VK_LEFT), Key(VK_LEFT, true)}, false},
      {"Home", {Key(VK_HOME), Key(VK_HOME, true)}, false},
      {"F2", {Key(VK_F2), Key(VK_F2, true)}, false},
      {"Shift", {Key(VK_SHIFT), Key(VK_SHIFT, true)}, false},
      {"Ctrl", {Key(VK_CONTROL), Key(VK_CONTROL, true)}, false},
  };
  for (const Case& c : cases) {
    Open(1);
    Type(c.input);
    if (c.hides) {
      ExpectHiddenWithTheListFocused(c.what);
    } else {
      EXPECT_TRUE(IsWindowVisible(Viewer())) << c.what;
      EXPECT_EQ(GetFocus(), Viewer()) << c.what;
    }
    EXPECT_EQ(Selection(), 1) << c.what;
  }
  Open(1);
  Type({Key(VK_DOWN), Key(VK_DOWN, true)});
  EXPECT_EQ(Selection(), 2);
  EXPECT_EQ(Parts().PreviewPath, rows_[2]);
  Type({Key(VK_UP), Key(VK_UP, true), Key(VK_UP), Key(VK_UP, true), Key(VK_UP), Key(VK_UP, true)});
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(Parts().PreviewPath, rows_[0]);
  EXPECT_TRUE(IsWindowVisible(Viewer()));
}

TEST_F(ViewerTest, HidingAgainChangesNothing) {
  Open(0);
  HideViewer(Parts());
  ExpectHiddenWithTheListFocused("hidden");
  const HWND active = GetActiveWindow();
  HideViewer(Parts());
  ExpectHiddenWithTheListFocused("hidden again");
  EXPECT_EQ(GetActiveWindow(), active);
}

GROUPED_SUITE(kRunsAlone, ViewerAndMainWindowTest);

// The program's guard shows the failure in a box owned by the main window
// and goes on; the box's modal loop repaints the uncovered main window.
TEST(ViewerAndMainWindowTest, DamagedPictureReachedByTheArrowKeysIsReportedOncePerRequest) {
  TempFolder folder;
  const std::vector<std::string> rows = {folder / "1.jpg", folder / "2.jpg"};
  WriteBytes(rows[0], ReadBytes(FixturePath("colour.jpg")));
  WriteBytes(rows[1], ReadBytes(FixturePath("damaged.jpg")));
  {
    EditorWindows windows;
    windows.Fill(rows);
    const ExpectedBox report = PictureFailureBox(rows[1], kDamagedPicture);
    BoxAnswerer boxes({report, report});
    SendMessageA(windows.List(), LB_SETCURSEL, 0, 0);
    ShowPicture(windows.Parts(), rows[0], true);
    ASSERT_TRUE(IsWindowVisible(windows.Viewer()));

    SendMessageA(windows.Viewer(), WM_KEYDOWN, VK_DOWN, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, windows.Main());
    EXPECT_TRUE(IsWindow(windows.Viewer()));
    EXPECT_FALSE(IsWindowVisible(windows.Viewer()));
    // The selection and the path edit follow the step; repaints do not try
    // the picture again.
    windows.Pump();
    EXPECT_EQ(SendMessageA(windows.List(), LB_GETCURSEL, 0, 0), 1);
    for (int i = 0; i < 3; ++i) {
      InvalidateRect(windows.Main(), nullptr, TRUE);
      UpdateWindow(windows.Main());
      windows.Pump();
    }
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(TextOf(windows.Edit()), rows[1]);
    EXPECT_EQ(TextOf(windows.Label()), "[" + rows[1] + "]");

    // Back up to the good picture, and down again: a new request, a new box.
    ShowPicture(windows.Parts(), rows[1 - 1], true);
    SendMessageA(windows.List(), LB_SETCURSEL, 0, 0);
    SendMessageA(windows.Viewer(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_FALSE(IsWindowVisible(windows.Viewer()));
  }
}

// The arrow keys select without notice; hiding the viewer has the main
// window paint the last picture viewed, also where uncovering a window
// paints nothing (a composing desktop, as Wine's).
TEST(ViewerAndMainWindowTest, AfterHidingTheMainWindowShowsTheLastPictureViewed) {
  TempFolder folder;
  const std::vector<std::string> rows = {folder / "1.jpg", folder / "2.jpg", folder / "3.jpg"};
  WriteBytes(rows[0], ReadBytes(FixturePath("colour.jpg")));
  WriteBytes(rows[1], ReadBytes(FixturePath("progressive.jpg")));
  WriteBytes(rows[2], ReadBytes(FixturePath("flat.jpg")));
  {
    EditorWindows windows;
    windows.Fill(rows);
    SendMessageA(windows.List(), LB_SETCURSEL, 0, 0);
    ShowPicture(windows.Parts(), SelectedPath(windows.Parts(), -1), false);
    ShowPicture(windows.Parts(), SelectedPath(windows.Parts(), -1), true);
    windows.Pump();
    for (int i = 0; i < 2; ++i) {
      SendMessageA(windows.Viewer(), WM_KEYDOWN, VK_DOWN, 1);
      windows.Pump();
    }
    SendMessageA(windows.Viewer(), WM_CHAR, VK_ESCAPE, 1);
    windows.Pump();
    EXPECT_FALSE(IsWindowVisible(windows.Viewer()));
    EXPECT_EQ(SendMessageA(windows.List(), LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(windows.Edit()), rows[2]);
    EXPECT_EQ(TextOf(windows.Label()), "[" + rows[2] + "]");
    std::string first;
    EXPECT_EQ(CountStretchMismatches(CaptureClient(windows.Main()), 326, 189, 200, 150,
                                     ReadBmpFile(FixturePath("flat.ref.bmp")), Stretch::Averaged, 0, &first),
              0)
        << first;
  }
}

}  // namespace
