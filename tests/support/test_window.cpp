#include "support/test_window.h"

#include <commctrl.h>

#include "core/rotation_state.h"
#include "res/resource.h"
#include "ui/window_state.h"

namespace {

const char kClass[] = "MurivoTestMain";

LRESULT CALLBACK TestWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND Child(HWND parent, const char* className, const char* text, int id, int x, int y, int width, int height) {
  return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TestMainWindow::TestMainWindow() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TestWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
  window_ = CreateWindowExA(0, kClass, "Murivo test window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                            100, 100, 550, 415, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  State.MainWindow = window_;
  Window.BrowseButton = Child(window_, "button", "...", IDC_BROWSE, 325, 13, 25, 25);
  Window.AddButton = Child(window_, "button", "Добавить", IDC_ADD, 360, 13, 90, 25);
  Window.DeleteButton = Child(window_, "button", "Удалить", IDC_DELETE, 325, 50, 90, 25);
  Window.SaveButton = Child(window_, "button", "Сохранить", IDC_SAVE, 325, 85, 90, 25);
  Window.ViewButton = Child(window_, "button", "Просмотр", IDC_VIEW, 325, 120, 90, 25);
  Window.SetButton = Child(window_, "button", "Установить", IDC_SET, 425, 120, 90, 25);
  Window.SettingsButton = Child(window_, "button", "Установки...", IDC_SETTINGS, 425, 85, 90, 25);
  Window.StatusBar = Child(window_, STATUSCLASSNAMEA, nullptr, 0, 10, 10, 350, 25);
}

TestMainWindow::~TestMainWindow() {
  if (State.MainWindow == window_) {
    State.MainWindow = Window.BrowseButton = Window.AddButton = Window.DeleteButton = Window.SaveButton =
        Window.ViewButton = Window.SetButton = Window.SettingsButton = Window.StatusBar = nullptr;
  }
  DestroyWindow(window_);
}

std::string TestMainWindow::StatusText() const {
  char text[256] = {};
  GetWindowTextA(Window.StatusBar, text, sizeof text);
  return text;
}
