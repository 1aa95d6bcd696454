#include "core/wallpaper/wallpaper_depth.h"

#include "core/pictures/bitmap.h"
#include "core/platform/windows_version.h"

int WallpaperScreenDepth() { return WindowsAtLeast(6, 2) ? 32 : ScreenBitsPerPixel(); }
