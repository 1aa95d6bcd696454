#include "core/path_helpers.h"

#include "core/system_seam.h"
#include "core/text_helpers.h"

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
