#include "support/held_wallpaper_files.h"

#include <windows.h>

#include "core/platform/program_files.h"

HeldWallpaperFiles::HeldWallpaperFiles()
    : first(CreateFileA(WallpaperFilePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                        nullptr)),
      second(CreateFileA(SecondWallpaperFilePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}
