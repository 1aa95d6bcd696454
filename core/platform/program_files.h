// The program's own files, in the executable's folder. Paths are Windows
// paths in the ANSI code page with the backslash as separator.
#pragma once

#include <string>

// The executable's folder with its final backslash: where "MV.ini" and
// "Wallpaper.bmp" live.
std::string ProgramDir();

// "MV.ini" and "Wallpaper.bmp" in the program's folder: the settings file,
// and where JPEG pictures are converted to before they become the
// wallpaper.
std::string SettingsFilePath();
std::string WallpaperFilePath();

// "Wallpaper2.bmp" in the program's folder: where a conversion goes while
// "Wallpaper.bmp" cannot be replaced (another program holds it open), so
// that the file the desktop setting names is always a whole picture.
std::string SecondWallpaperFilePath();

// Where a picture is converted to before it becomes the wallpaper: first,
// and second while first cannot be replaced.
struct WallpaperFiles {
  std::string first;
  std::string second;
};

// WallpaperFilePath() and SecondWallpaperFilePath().
WallpaperFiles ProgramWallpaperFiles();
