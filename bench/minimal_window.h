// The window every baseline of the window run's start-up shows: one
// overlapped window of the main window's size, shown and painted, and a
// message loop until it is closed.
#pragma once

#include <windows.h>

namespace minimal {

inline LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The window of a class of that name, registered here; null when either
// fails.
inline HWND MakeWindow(HINSTANCE module, const char* className) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = className;
  if (!RegisterClassA(&wc)) return nullptr;
  return CreateWindowExA(0, className, "Minimal", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 100, 100, 550, 415,
                         nullptr, nullptr, module, nullptr);
}

// Shows and paints the window, then runs the message loop until it is
// closed.
inline int ShowAndRun(HWND window) {
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

}  // namespace minimal
