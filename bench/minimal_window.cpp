// The least a window program can be: one window, shown and painted, and a
// message loop until it is closed. The baseline for the window run's
// start-up.
#include <windows.h>

#include "bench/minimal_window.h"

int WINAPI WinMain(HINSTANCE module, HINSTANCE, LPSTR, int) {
  HWND window = minimal::MakeWindow(module, "MinimalWindow");
  if (!window) return 1;
  return minimal::ShowAndRun(window);
}
