// Making one picture the desktop wallpaper.
#pragma once

#include <string>

// Converts a JPEG picture to the wallpaper file, records the bitmap's path
// as the user's WallPaper setting, and with broadcast asks the system to
// apply it at once.
void InstallWallpaper(const std::string& path, bool broadcast);

// At start: a conversion that was stopped (a kill, a full disk) may have
// left "Wallpaper.bmp.tmp". Where the wallpaper file itself is missing and
// that copy is a whole bitmap file, the copy becomes the file; any other
// is removed.
void TidyWallpaperFile();
