#include "support/editor_windows.h"

#include <memory>

#include "core/bitmap.h"
#include "core/failure.h"
#include "core/rotation_state.h"
#include "ui/list_editing.h"
#include "ui/preview.h"
#include "ui/viewer.h"
#include "ui/window_state.h"

namespace {

const char kMainClass[] = "MurivoTestMain";
const char kPaintingMainClass[] = "MurivoTestPaintingMain";
const char kViewerClass[] = "TViewMV";

LRESULT CALLBACK PaintingMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) Guarded([] { RepaintPicture(SelectedPath(-1), false); });
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterClasses() {
  HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSA main = {};
  main.style = CS_HREDRAW | CS_VREDRAW;
  main.lpfnWndProc = DefWindowProcA;
  main.hInstance = module;
  main.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  main.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  main.lpszClassName = kMainClass;
  RegisterClassA(&main);  // a second fixture in the same process finds it made
  WNDCLASSA painting = main;
  painting.lpfnWndProc = PaintingMainProc;
  painting.lpszClassName = kPaintingMainClass;
  RegisterClassA(&painting);
  WNDCLASSA viewer = main;
  viewer.lpfnWndProc = ViewerWndProc;
  viewer.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOWFRAME + 1);
  viewer.lpszClassName = kViewerClass;
  RegisterClassA(&viewer);
}

HWND Child(HWND parent, const char* cls, DWORD style, int x, int y, int w, int h, int id) {
  return CreateWindowExA(0, cls, nullptr, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

EditorWindows::EditorWindows(bool paintsPreview) {
  RegisterClasses();
  HINSTANCE module = GetModuleHandleA(nullptr);
  main_ = CreateWindowExA(0, paintsPreview ? kPaintingMainClass : kMainClass, "Murivo test", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 237,
                          176, 550, 415, nullptr, nullptr, module, nullptr);
  edit_ = Child(main_, "edit", WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, 10, 15, 305, 20, 266);
  list_ = Child(main_, "listbox", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 10, 50, 305, 300, 265);
  label_ = Child(main_, "static", SS_CENTER, 315, 160, 222, 20, 0);
  viewer_ = CreateWindowExA(0, kViewerClass, "Просмотр", WS_POPUP, 10, 10, 400, 300, main_, nullptr, module, nullptr);
  SetWindowPos(viewer_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  State.MainWindow = main_;
  State.ListBox = list_;
  Window.PathEdit = edit_;
  Window.PreviewLabel = label_;
  Window.ViewerWindow = viewer_;
  Window.ImageBitmap = std::make_unique<Bitmap>();
  ShowWindow(main_, SW_SHOWNORMAL);
  UpdateWindow(main_);
  SetForegroundWindow(main_);
  SetFocus(list_);
  Pump();
}

EditorWindows::~EditorWindows() {
  DestroyWindow(main_);  // the viewer, being owned, goes with it
  Pump();
  State.MainWindow = State.ListBox = Window.PathEdit = Window.PreviewLabel = Window.ViewerWindow = nullptr;
  Window.ImageBitmap.reset();
}

void EditorWindows::Fill(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  SyncNamesFromList();
}

void EditorWindows::Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}
