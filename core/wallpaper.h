// Making one picture the desktop wallpaper.
#pragma once

#include <string>

// "Wallpaper.bmp" in the program's folder: where JPEG pictures are
// converted to before they become the wallpaper.
std::string WallpaperFilePath();

// Converts a JPEG picture to the wallpaper file, records the bitmap's path
// as the user's WallPaper setting, and with broadcast asks the system to
// apply it at once.
void InstallWallpaper(const std::string& path, bool broadcast);
