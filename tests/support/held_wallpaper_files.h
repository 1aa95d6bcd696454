// Another program holding both wallpaper files open, sharing nothing, for
// its life: no conversion or composition can be written.
#pragma once

#include "core/platform/win_handles.h"

struct HeldWallpaperFiles {
  HeldWallpaperFiles();
  bool Held() const { return first && second; }
  FileHandle first, second;
};
