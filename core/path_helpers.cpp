#include "core/path_helpers.h"

#include "core/system_seam.h"
#include "core/text_helpers.h"

std::string ExtractDir(const std::string& path) {
  int p = LastPos(path, '\\');
  return p > 0 ? path.substr(0, static_cast<size_t>(p)) : path;
}

bool IsJpegName(const std::string& path) {
  // The names users' pictures carry, from cameras, browsers and old
  // programs alike; "jpg" alone, dot or not, as the list always took it.
  const std::string lowered = LowerAscii(path);
  for (const char* tail : {"jpg", ".jpeg", ".jpe", ".jfif"})
    if (lowered.ends_with(tail)) return true;
  return false;
}

std::string ProgramDir() { return ExecutableFolder(); }

std::string SettingsFilePath() { return ProgramDir() + "MV.ini"; }

std::string WallpaperFilePath() { return ProgramDir() + "Wallpaper.bmp"; }

std::string SecondWallpaperFilePath() { return ProgramDir() + "Wallpaper2.bmp"; }
