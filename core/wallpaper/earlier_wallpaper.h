// The wallpaper the user had before Murivo first changed it, kept per user
// so that the uninstaller can put it back.
#pragma once

#include "core/platform/registry_key.h"

// The user's key and value that hold it: the path, as the desktop setting
// held it (empty for a desktop without a picture).
inline constexpr char EarlierWallpaperKey[] = "Software\\Murivo";
inline constexpr char EarlierWallpaperValue[] = "EarlierWallpaper";

// Called with the open desktop key before a change of its WallPaper value:
// keeps the value it holds, once, while none is kept. Murivo's own
// wallpaper file is never kept as the earlier one.
void KeepEarlierWallpaper(const RegistryKey& desktop);
