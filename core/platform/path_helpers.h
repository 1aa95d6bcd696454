// Path helpers. Paths are Windows paths in the ANSI code page with the
// backslash as separator.
#pragma once

#include <windows.h>

#include <string>

// The path, its A to Z lowered, ends in "jpg" (no dot is looked for:
// "xjpg" is a JPEG name), or in ".jpeg", ".jpe" or ".jfif"; judged by the
// name the system opens ("ok.jpg." is a JPEG name).
bool IsJpegName(const std::string& path);

// The path as the system opens it: the dots and blanks that end it are
// dropped.
std::string OpenedName(const std::string& path);

// The path names a device, not a file: its last part is CON, PRN, AUX,
// NUL, COM1 to COM9 or LPT1 to LPT9, in any case, with or without an
// extension or a colon, blanks before them dropped as the system drops
// them ("nul .bmp"), in any folder; or it is a path of the device
// namespace (\\.\ or \\?\ followed by no drive and no UNC share), such as
// \\.\PhysicalDrive0. Opening one reads a port, a printer or a disk, and
// may wait for ever: such a path is never opened as a picture.
bool IsDeviceName(const std::string& path);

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
