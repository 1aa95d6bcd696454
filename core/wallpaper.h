// Making one picture the desktop wallpaper.
#pragma once

#include <string>

// Converts a JPEG picture to the wallpaper file, records the bitmap's path
// as the user's WallPaper setting, and with broadcast asks the system to
// apply it at once.
void InstallWallpaper(const std::string& path, bool broadcast);
