// Path helpers. Paths are Windows paths in the ANSI code page with the
// backslash as separator.
#pragma once

#include <windows.h>

#include <string>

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
