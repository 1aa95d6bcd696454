#include "core/wallpaper.h"

#include <windows.h>

#include "core/bitmap.h"
#include "core/earlier_wallpaper.h"
#include "core/file_helpers.h"
#include "core/jpeg_render.h"
#include "core/path_helpers.h"
#include "core/rotation_state.h"
#include "core/win_handles.h"

void InstallWallpaper(const std::string& path, bool broadcast) {
  std::string bitmapPath = path;
  if (IsJpegName(path)) {
    // The conversion holds no picture, and a preview the window shows
    // keeps its own rendering.
    Bitmap none;
    RenderJpeg(path, RECT{0, 0, 0, 0}, true, none);
    bitmapPath = WallpaperFilePath();
  }
  // Registry and shell results are deliberately not checked: the user is
  // told nothing either way, and the flags below are set all the same.
  RegKey desktop;
  desktop.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_ALL_ACCESS);
  if (!bitmapPath.empty() && desktop) KeepEarlierWallpaper(desktop.Get());
  if (!bitmapPath.empty() && desktop)
    RegSetValueExA(desktop.Get(), "WallPaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(bitmapPath.c_str()),
                   static_cast<DWORD>(bitmapPath.size() + 1));
  if (broadcast) {
    // The path itself: a null one asks for the system's default wallpaper,
    // which nothing promises is the value just written. The call writes
    // that same value again, and tells the other windows. An empty path
    // (an empty entry the user kept) wrote nothing; passed on, it would
    // remove the wallpaper: the system only applies what it has.
    if (bitmapPath.empty())
      SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDCHANGE);
    else
      SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(bitmapPath.c_str()),
                            SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    State.WallpaperApplied = true;
  }
}

void TidyWallpaperFile() {
  const std::string path = WallpaperFilePath(), temporary = path + ".tmp";
  if (!FileExists(temporary)) return;
  // A replace stopped halfway (under Wine it removes the old file before
  // it renames the new one) leaves the file missing beside a whole copy.
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const std::optional<std::string> copy = TryReadWholeFile(temporary);
    if (copy && BmpFileWhole(*copy) &&
        MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
      return;
  }
  // The result is not looked at: another run's conversion in progress
  // holds the file open, and it is that run's to finish.
  DeleteFileA(temporary.c_str());
}
