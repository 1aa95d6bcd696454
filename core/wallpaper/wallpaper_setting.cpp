#include "core/wallpaper/wallpaper_setting.h"

#include <windows.h>

#include "core/wallpaper/earlier_wallpaper.h"

void NameAsWallpaper(const std::string& bitmapPath, const WallpaperFiles& files, bool broadcast,
                     const std::function<void(const RegistryKey& desktop)>& writeStyle) {
  // Registry and shell results are deliberately not checked: the user is
  // told nothing either way.
  RegistryKey desktop;
  desktop.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_ALL_ACCESS);
  if (!bitmapPath.empty() && desktop) {
    KeepEarlierWallpaper(desktop);
    // The placement goes first: the system reads it with the wallpaper.
    if (writeStyle) writeStyle(desktop);
    if (desktop.SetString("WallPaper", bitmapPath) == ERROR_SUCCESS) {
      // The second wallpaper file is of use only while the setting names
      // it; once it names another, it goes. The result is not looked at:
      // a program that holds it open keeps it until the next change.
      if (bitmapPath != files.second) DeleteFileA(files.second.c_str());
    }
  }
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
  }
}
