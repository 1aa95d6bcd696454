// Run once before the tests: the first use of the desktop makes Wine start
// its desktop process, which would otherwise inherit the output pipes of
// whichever test came first and keep CTest waiting on it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  GetDesktopWindow();
  HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (window) DestroyWindow(window);
  return 0;
}
