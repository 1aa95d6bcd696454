#include "core/platform/program_files.h"

#include "core/platform/system_seam.h"

std::string ProgramDir() { return ExecutableFolder(); }

std::string SettingsFilePath() { return ProgramDir() + "MV.ini"; }

std::string WallpaperFilePath() { return ProgramDir() + "Wallpaper.bmp"; }

std::string SecondWallpaperFilePath() { return ProgramDir() + "Wallpaper2.bmp"; }

WallpaperFiles ProgramWallpaperFiles() { return {WallpaperFilePath(), SecondWallpaperFilePath()}; }
