// Making one picture the desktop wallpaper.
#pragma once

#include <string>

// Converts a JPEG picture to the wallpaper file ("Wallpaper.bmp", or
// "Wallpaper2.bmp" while that cannot be replaced), records the bitmap's
// path as the user's WallPaper setting, and with broadcast asks the system
// to apply it at once. Once the setting names another file,
// "Wallpaper2.bmp" is removed.
void InstallWallpaper(const std::string& path, bool broadcast);

// At start: a conversion that was stopped (a kill, a full disk) may have
// left "Wallpaper.bmp.tmp" or "Wallpaper2.bmp.tmp". Where the file itself
// is missing or torn and that copy is a whole bitmap file, the copy
// becomes the file; any other is removed. Only headers and lengths are
// read.
void TidyWallpaperFile();
