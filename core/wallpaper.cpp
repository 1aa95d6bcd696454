#include "core/wallpaper.h"

#include <windows.h>

#include "core/jpeg_render.h"
#include "core/path_helpers.h"
#include "core/rotation_state.h"
#include "core/win_handles.h"

void InstallWallpaper(const std::string& path, bool broadcast) {
  std::string bitmapPath = path;
  if (IsJpegName(path)) {
    RenderJpeg(path, RECT{0, 0, 0, 0}, true);
    bitmapPath = WallpaperFilePath();
    State.PreviewPath.clear();  // ImageBitmap now holds the full-size picture
  }
  // Registry and shell results are deliberately not checked: the user is
  // told nothing either way, and the flags below are set all the same.
  RegKey desktop;
  desktop.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_ALL_ACCESS);
  if (!bitmapPath.empty() && desktop)
    RegSetValueExA(desktop.Get(), "WallPaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(bitmapPath.c_str()),
                   static_cast<DWORD>(bitmapPath.size() + 1));
  if (broadcast) {
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDCHANGE);
    State.ListRepaintPending = true;
    State.WallpaperApplied = true;
  }
}
