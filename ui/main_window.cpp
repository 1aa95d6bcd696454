#include "ui/main_window.h"

#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/platform/display_text.h"
#include "core/platform/failure.h"
#include "core/platform/program_files.h"
#include "core/settings/lock.h"
#include "core/settings/store.h"
#include "core/platform/system_library.h"
#include "res/resource.h"
#include "ui/about_dialog.h"
#include "ui/attached_object.h"
#include "ui/closing.h"
#include "ui/commands.h"
#include "ui/failure_report.h"
#include "ui/hints.h"
#include "ui/list_box.h"
#include "ui/list_editing.h"
#include "ui/next_picture_change.h"
#include "ui/preview.h"
#include "ui/questions.h"
#include "ui/viewer.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {

const char kMainClass[] = "Murivo";

// A row whose rule is "DefWindowProcW after the action" reaches
// DefWindowProcW even when the action fails: a paint that DefWindowProcW
// does not validate would be asked for again at once. The failure then
// goes on to the procedure's guard.
template <class Action, class Default>
LRESULT ThenDefault(Action&& action, Default&& byDefault) {
  try {
    action();
  } catch (...) {
    byDefault();
    throw;
  }
  return byDefault();
}

}  // namespace

// --- The rows of the window procedure --------------------------------------

void MainWindow::OnCreate() { parts_.ImageBitmap = std::make_unique<Bitmap>(); }

void MainWindow::OnDestroy() {
  // The window takes no more next-picture commands; those it took are
  // made first. It holds its folder's turn until it has written what it
  // writes: a command it refuses now waits for the turn and then makes
  // its change itself, over the list as the closing leaves it.
  const int waiting = nextPictures_.Close();
  const SettingsLock turn(ProgramDir());
  for (int k = 0; k < waiting; ++k) Guarded(window_, [&] { MakeNextPictureChange(parts_, random_); });
  // The window is gone whatever happens here: a failure of the save or of
  // the closing choice cannot be shown and gone on from.
  EndingTheRun([&] { SaveAndPrepareNextPicture(parts_, window_, parts_.WallpaperApplied, random_); });
  PostQuitMessage(0);
  parts_.ImageBitmap.reset();
}

// A repaint, not a request: a picture that just failed is not tried (and
// reported) again at every paint.
void MainWindow::OnPaint() { RepaintPicture(parts_, SelectedPath(parts_, -1), false); }

// The erase paints over the preview just drawn; one more paint, without
// erasing, draws it again.
void MainWindow::OnEraseBackground() { InvalidateRect(window_, nullptr, FALSE); }

// The list is read once, when the window is first shown: a later show
// (after a hide) would add every name to the list box a second time.
void MainWindow::OnShowWindow(WPARAM shown) {
  if (!shown || parts_.ListLoaded) return;
  parts_.ListLoaded = true;
  // A window without the user's list must not go on as if it were empty.
  // The pictures are read in the file's order, each row holding its
  // position; those the sweep then takes off lose their rows.
  const HWND list = parts_.ListBox;
  std::vector<std::string> listed;
  EndingTheRun([&] {
    LoadSettings(parts_.Session, AskToRemoveMissingPictures,
                 {[&](const std::vector<std::string>& names) {
                    listed = names;
                    ListNames(list, parts_.Session.rotation.pictures);
                  },
                  [&](const std::vector<std::string>&) {
                    ListFollowRemovals(list, listed, parts_.Session.rotation.pictures);
                  }});
  });
}

// Whether the focus was given back, which replaces the default handling
// (that puts the focus on the window itself, where no key does anything).
bool MainWindow::OnActivate(WPARAM state) {
  HWND& before = parts_.FocusBeforeDeactivation;
  if (LOWORD(state) == WA_INACTIVE) {
    HWND focus = GetFocus();
    before = focus && IsChild(window_, focus) ? focus : nullptr;
    return false;
  }
  // A minimised window takes no focus.
  if (HIWORD(state) || !before || !IsChild(window_, before)) return false;
  SetFocus(before);
  return true;
}

void MainWindow::OnSetCursor(WPARAM control) { UpdateHint(parts_, reinterpret_cast<HWND>(control), 0, 0, false); }

void MainWindow::OnAbout() {
  // The About box's result is of no interest.
  ShowDialog(window_, IDD_ABOUT, AboutDlgProc);
}

void MainWindow::OnListColours() {
  if (!parts_.ListRepaintPending) return;
  RepaintPicture(parts_, SelectedPath(parts_, -1), false);
  parts_.ListRepaintPending = false;
}

// A next-picture command the window took: made now, unless the window is
// inside a question or a change of its own, where it waits to be made
// from the window's loop.
void MainWindow::OnNextPicture() {
  if (!nextPictures_.StartOne(depth_ > 1)) return;
  nextPictures_.SetUnderWay(true);
  try {
    MakeNextPictureChange(parts_, random_);
  } catch (...) {
    nextPictures_.SetUnderWay(false);
    throw;
  }
  nextPictures_.SetUnderWay(false);
}

void MainWindow::OnMouseMove(LPARAM position) {
  // The client coordinates as unsigned 16-bit values.
  UpdateHint(parts_, window_, LOWORD(position), HIWORD(position), true);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_;
  auto byDefault = [&] { return DefWindowProcW(window, message, wParam, lParam); };
  switch (message) {
    case WM_CREATE: return ThenDefault([&] { OnCreate(); }, byDefault);
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_PAINT: return ThenDefault([&] { OnPaint(); }, byDefault);
    case WM_ERASEBKGND: return ThenDefault([&] { OnEraseBackground(); }, byDefault);
    case WM_SHOWWINDOW: return ThenDefault([&] { OnShowWindow(wParam); }, byDefault);
    case WM_ACTIVATE: return OnActivate(wParam) ? 0 : byDefault();
    case WM_SETCURSOR: return ThenDefault([&] { OnSetCursor(wParam); }, byDefault);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDM_ABOUT) {
        OnAbout();
        return 0;
      }
      if (LOWORD(wParam) == IDC_NEXT_PICTURE) {
        OnNextPicture();
        return 0;
      }
      return ThenDefault([&] { HandleCommand(parts_, LOWORD(wParam), HIWORD(wParam), random_); }, byDefault);
    case WM_COPYDATA: return nextPictures_.Take(window, *reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_CTLCOLORLISTBOX: return ThenDefault([&] { OnListColours(); }, byDefault);
    case WM_MOUSEMOVE: return ThenDefault([&] { OnMouseMove(lParam); }, byDefault);
    default: return byDefault();
  }
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = AttachedObject<MainWindow>(window, message, lParam);
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCCREATE) {
    // The boxes are owned by it from the first message on.
    self->window_ = window;
    self->parts_.Main = window;
  }
  ++self->depth_;
  const LRESULT result = Guarded(window, [&]() -> LRESULT {
    if (message == WM_NCDESTROY) {
      self->window_ = nullptr;
      if (self->parts_.Main == window) self->parts_.Main = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
  });
  // Back in the loop: a command that waited is made now.
  if (--self->depth_ == 0 && self->window_) self->nextPictures_.Idle(window);
  return result;
}

// --- The windows ----------------------------------------------------------

namespace {

HWND CreateChild(HWND parent, const char* className, const char* text, DWORD style, int id, int x, int y,
                 int width, int height) {
  return CreateTextWindow(className, text ? ProgramText(text) : std::wstring(), WS_CHILD | WS_VISIBLE | style, x,
                          y, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

}  // namespace

bool MainWindow::InterceptListKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.hwnd != parts_.ListBox || !parts_.ListBox) return false;
  if (msg.wParam != VK_DELETE && msg.wParam != VK_RETURN) return false;
  // A command of the window's own, as deep in its messages as one of its
  // buttons' (its question may be up when a next-picture command comes).
  ++depth_;
  if (msg.wParam == VK_DELETE)
    Guarded(window_, [&] { DeleteSelected(parts_); });
  else
    Guarded(window_, [&] { ShowPicture(parts_, SelectedPath(parts_, -1), true); });
  if (--depth_ == 0 && window_) nextPictures_.Idle(window_);
  return true;
}

// In their order of creation; no result is examined: a control that
// failed stays null, and what is sent to it has no effect.
void MainWindow::CreateControls() {
  // The status bar's class lives in the common controls; without them the
  // window works and only shows no hints.
  static const auto init =
      SystemFunction<decltype(&InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx");
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  if (init) init(&controls);

  HWND w = window_;
  // Scrolled sideways as the user types, so only Enter needs the second
  // line the edit does not have, and only Enter adds the path (EN_MAXTEXT):
  // a path of any length can be typed whole.
  parts_.PathEdit = CreateChild(w, "edit", nullptr, WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, IDC_PATH, 10, 15, 305, 20);
  parts_.ListBox =
      CreateChild(w, "listbox", nullptr, WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_SORT, IDC_LIST, 10, 50,
                  305, 300);
  parts_.BrowseButton = CreateChild(w, "button", "...", 0, IDC_BROWSE, 325, 13, 25, 25);
  parts_.AddButton = CreateChild(w, "button", "Добавить", 0, IDC_ADD, 360, 13, 90, 25);
  parts_.DeleteButton = CreateChild(w, "button", "Удалить", 0, IDC_DELETE, 325, 50, 90, 25);
  parts_.SaveButton = CreateChild(w, "button", "Сохранить", 0, IDC_SAVE, 325, 85, 90, 25);
  parts_.ViewButton = CreateChild(w, "button", "Просмотр", 0, IDC_VIEW, 325, 120, 90, 25);
  parts_.SetButton = CreateChild(w, "button", "Установить", 0, IDC_SET, 425, 120, 90, 25);
  parts_.SettingsButton = CreateChild(w, "button", "Установки...", 0, IDC_SETTINGS, 425, 85, 90, 25);
  parts_.PreviewLabel = CreateChild(w, "static", nullptr, SS_CENTER | SS_PATHELLIPSIS, 0, 315, 160, 222, 20);
  parts_.StatusBar = CreateChild(w, STATUSCLASSNAMEA, nullptr, 0, 0, 10, 10, 350, 25);
}

// Unicode classes: their windows' captions hold Cyrillic on any system.
bool RegisterWndClass(bool main) {
  HINSTANCE module = GetModuleHandleA(nullptr);
  const std::wstring mainClass = ProgramText(kMainClass), viewerClass = ProgramText(kViewerClass);
  const std::wstring menu = ProgramText(IDR_WINDOWMENU);
  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = main ? MainWindow::Procedure : Viewer::Procedure;
  wc.hInstance = module;
  wc.hIcon = LoadIconA(module, IDI_MAINICON);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  if (main) {
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = menu.c_str();
    wc.lpszClassName = mainClass.c_str();
  } else {
    // A colour index plus 1: COLOR_WINDOWFRAME.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(7));
    wc.lpszClassName = viewerClass.c_str();
  }
  return RegisterClassW(&wc) != 0;
}

std::unique_ptr<MainWindow> MainWindow::Create(RandomSource& random) {
  if (!RegisterWndClass(true)) {
    ShowBox(nullptr, "Ошибка регистрирования окна", "Murivo", MB_ICONERROR);
    return nullptr;
  }
  // The window takes the next-picture commands of its own folder, known by
  // the identity the window-less runs' turn is named by.
  std::unique_ptr<MainWindow> made(new MainWindow(random, SettingsLockName(ProgramDir())));
  // Centred; halves round to even, as the default floating-point mode does.
  const double cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  const int x = static_cast<int>(std::nearbyint(cx / 2 - 275));
  const int y = static_cast<int>(std::nearbyint(cy / 2 - 207.5));
  HWND window = CreateTextWindow(kMainClass, ProgramText("Изменение фоновых изображений Windows"),
                                 WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 550, 415, nullptr,
                                 nullptr, made.get());
  // A failed registration shows as a failed creation below.
  RegisterWndClass(false);
  made->viewer_ = Viewer::Create(made->parts_);
  if (!window || !made->parts_.ViewerWindow) {
    ShowBox(nullptr, "Ошибка создания окна", "Murivo", MB_ICONERROR);
    // A window made without its viewer (or a viewer without its window)
    // stays, unattached, until the process ends.
    for (HWND half : {window, made->parts_.ViewerWindow})
      if (half) SetWindowLongPtrA(half, GWLP_USERDATA, 0);
    return nullptr;
  }
  made->CreateControls();
  return made;
}

void MainWindow::Show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

int RunMessageLoop(MainWindow& window) {
  MSG msg;
  // Every window is a Unicode one. GetMessageW gives -1 for a broken call;
  // that must end the loop too.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (window.InterceptListKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

int RunWindow(RandomSource& random) {
  if (FindWindowA(kMainClass, nullptr)) {
    ShowBox(nullptr, "Приложение уже запущено !", "Murivo", MB_ICONINFORMATION);
    return 0;
  }
  const std::unique_ptr<MainWindow> window = MainWindow::Create(random);
  if (!window) return 0;
  window->Show();
  return RunMessageLoop(*window);
}

bool EditorWindowOpen() { return FindWindowA(kMainClass, nullptr) != nullptr; }

bool PassNextPictureToEditor() {
  const HWND editor = FindWindowA(kMainClass, nullptr);
  return editor && HandNextPictureTo(editor);
}
