// The wallpaper the user had before Murivo first changed it, kept per user
// so that the uninstaller can put it back.
#pragma once

#include "core/platform/registry_key.h"

// The user's key and value that hold it: the path, as the desktop setting
// held it (empty for a desktop without a picture).
inline constexpr char EarlierWallpaperKey[] = "Software\\Murivo";
inline constexpr char EarlierWallpaperValue[] = "EarlierWallpaper";
// Beside it, kept at the same moment: the desktop's placement values
// "WallpaperStyle" and "TileWallpaper" as they were, each as its text,
// empty where the desktop had none (or none as a string).
inline constexpr char EarlierWallpaperStyleValue[] = "EarlierWallpaperStyle";
inline constexpr char EarlierTileWallpaperValue[] = "EarlierTileWallpaper";

// Called with the open desktop key before a change of its WallPaper value
// and before Murivo writes its placement values: keeps the values it
// holds, once, while no wallpaper is kept. Murivo's own wallpaper file is
// never kept as the earlier one.
void KeepEarlierWallpaper(const RegistryKey& desktop);
