// The window run's required start-up work and no more: one window with the
// common controls' status bar and a sorting list box filled with the names
// of a file (one a line), drawn once when all are in, shown and painted,
// and a message loop until it is closed. The baseline the window run's
// start-up is held to.
//   minimal_list_window.exe NAMES.txt
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "bench/minimal_window.h"

namespace {
void FillFrom(const char* path, HWND list) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return;
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  char line[1024];
  while (std::fgets(line, sizeof line, file)) {
    std::string name = line;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  std::fclose(file);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}
}  // namespace

int WINAPI WinMain(HINSTANCE module, HINSTANCE, LPSTR commandLine, int) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  HWND window = minimal::MakeWindow(module, "MinimalList");
  if (!window) return 1;
  HWND list = CreateWindowExA(0, "listbox", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
                              10, 50, 305, 300, window, nullptr, module, nullptr);
  CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 350, 25, window, nullptr, module,
                  nullptr);
  FillFrom(commandLine, list);
  return minimal::ShowAndRun(window);
}
