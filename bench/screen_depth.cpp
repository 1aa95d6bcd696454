// One way of asking the screen's depth (or size), and nothing else, in a
// process of its own: started and ended as Murivo.exe is, so that the cost
// of the first call of each kind shows as the difference to "none".
//   screen_depth none | metrics | enum | ic | dc
#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command, int) {
  int bits = 24;
  if (std::strcmp(command, "metrics") == 0) {
    bits = GetSystemMetrics(SM_CXSCREEN) > 0 ? 24 : 0;
  } else if (std::strcmp(command, "enum") == 0) {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    bits = EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? static_cast<int>(mode.dmBitsPerPel) : 0;
  } else if (std::strcmp(command, "ic") == 0) {
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    bits = ic ? GetDeviceCaps(ic, BITSPIXEL) * GetDeviceCaps(ic, PLANES) : 0;
    if (ic) DeleteDC(ic);
  } else if (std::strcmp(command, "dc") == 0) {
    HDC dc = GetDC(nullptr);
    bits = dc ? GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) : 0;
    if (dc) ReleaseDC(nullptr, dc);
  }
  // Every way loads user32 and gdi32 alike.
  return bits > 0 && GetStockObject(BLACK_BRUSH) && GetSysColor(COLOR_BACKGROUND) != CLR_INVALID ? 0 : 1;
}
