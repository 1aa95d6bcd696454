// What the system itself spends to take a new wallpaper, which no program
// that sets one can skip: under Wine the desktop loads the whole bitmap
// before the broadcast returns. Started and ended like the empty GUI
// program, it sets the wallpaper the way the window-less run does (the
// registry value, then the apply of its path) and ends.
//   apply_wallpaper.exe WALLPAPER.bmp
#include <windows.h>

#include <cstdlib>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 2) return 2;
  const char* path = __argv[1];
  HKEY desktop;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &desktop) != ERROR_SUCCESS)
    return 1;
  RegSetValueExA(desktop, "WallPaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                 static_cast<DWORD>(std::strlen(path) + 1));
  RegCloseKey(desktop);
  return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)
             ? 0
             : 1;
}
