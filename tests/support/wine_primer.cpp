// Run once before the tests: the first use of the desktop makes Wine start
// its desktop process, which would otherwise inherit the output pipes of
// whichever test came first and keep CTest waiting on it.
// With the argument "hold" it stays until the session ends: Wine closes
// the desktop process a few seconds after the last program on the desktop
// ends, and a pause that long in a test run would let a later test start
// it again, with that test's pipes. It owns no window, so no broadcast
// ever waits on it.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  GetDesktopWindow();
  HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (window) DestroyWindow(window);
  if (__argc > 1 && std::strcmp(__argv[1], "hold") == 0) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  }
  return 0;
}
