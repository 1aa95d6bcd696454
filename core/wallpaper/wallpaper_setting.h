// The user's wallpaper setting: the bitmap the desktop shows, named in the
// registry, and the system asked to show it.
#pragma once

#include <functional>
#include <string>

#include "core/platform/program_files.h"
#include "core/platform/registry_key.h"

// Names the bitmap at bitmapPath as the user's wallpaper ("WallPaper" under
// HKEY_CURRENT_USER\Control Panel\Desktop). Before the setting changes,
// the earlier wallpaper is kept (KeepEarlierWallpaper) and writeStyle, where
// given, writes the placement's values into the open key: the system reads
// them with the wallpaper. Once the setting names another file than
// files.second, that file goes. With broadcast the system is asked to show
// the setting at once. An empty bitmapPath writes nothing; with broadcast
// the system then shows its current setting again.
void NameAsWallpaper(const std::string& bitmapPath, const WallpaperFiles& files, bool broadcast,
                     const std::function<void(const RegistryKey& desktop)>& writeStyle);
