// Path helpers. Paths are Windows paths in the ANSI code page with the
// backslash as separator.
#pragma once

#include <windows.h>

#include <string>

// The path up to and including its last backslash; unchanged without one.
std::string ExtractDir(const std::string& path);

// The path, its A to Z lowered, ends in "jpg" (no dot is looked for:
// "xjpg" is a JPEG name), or in ".jpeg", ".jpe" or ".jfif".
bool IsJpegName(const std::string& path);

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
