// The least a Windows GUI program can be: started and ended the same way as
// Murivo.exe, it loads what every GUI program loads (user32 and gdi32, one
// call to each) and ends. Under Wine loading user32 alone costs a GUI
// program about 40 ms, which a program importing nothing would not show.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return GetSystemMetrics(SM_CXSCREEN) > 0 && GetStockObject(BLACK_BRUSH) ? 0 : 1;
}
