// Making one picture the desktop wallpaper.
#pragma once

#include <string>

#include "core/platform/program_files.h"
#include "core/wallpaper/placement.h"

// Converts a JPEG, PNG, GIF or WebP picture (told by what the file
// holds) to the wallpaper file (files.first, or
// files.second while that cannot be replaced) at the screen's depth,
// records the bitmap's path as the user's WallPaper setting, and with
// broadcast asks the system to apply it at once. Once the setting names
// another file, files.second is removed. A chosen placement goes to the
// desktop's values first; where the desktop cannot fit or fill, the
// wallpaper file holds the picture (a bitmap too) placed.
void InstallWallpaper(const std::string& path, const WallpaperFiles& files, bool broadcast, Placement placement);

// At start: a conversion that was stopped (a kill, a full disk) may have
// left "Wallpaper.bmp.tmp" or "Wallpaper2.bmp.tmp". Where the file itself
// is missing or torn and that copy is a whole bitmap file, the copy
// becomes the file; any other is removed. Only headers and lengths are
// read.
void TidyWallpaperFile();
