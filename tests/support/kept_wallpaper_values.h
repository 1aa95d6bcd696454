// The user's values a wallpaper's installation writes, for a test that
// installs one in its own process: the desktop's wallpaper, its style and
// tiling, and the earlier wallpaper kept for the uninstaller, each put back
// as it was (or removed where it was missing) when the test ends.
#pragma once

#include <optional>
#include <vector>

#include "support/registry_values.h"

class KeptWallpaperValues {
 public:
  KeptWallpaperValues();
  ~KeptWallpaperValues();
  KeptWallpaperValues(const KeptWallpaperValues&) = delete;
  KeptWallpaperValues& operator=(const KeptWallpaperValues&) = delete;

 private:
  std::vector<std::optional<RegistryValue>> saved_;
};
