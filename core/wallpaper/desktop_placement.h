// The chosen placement as the desktop takes it: the screen it is reckoned
// on, whether the system fits and fills a wallpaper itself, and the
// desktop's registry values that ask it for the placement.
#pragma once

#include <windows.h>

#include "core/platform/registry_key.h"
#include "core/wallpaper/placement.h"

// The primary screen's size in pixels, where the desktop shows the
// wallpaper as placed.
PictureSize PrimaryScreenSize();

// The desktop's background colour, which shows round a fitted picture.
COLORREF DesktopBackground();

// Whether the desktop fits and fills a wallpaper itself: Windows 7 (6.1)
// and later, by the version the system reports (GetVersionExA). Before it
// the desktop only centres, tiles and stretches.
bool DesktopFitsAndFills();

// Whether the wallpaper file holds the picture already placed at the
// screen's size, centred: for fit, fill and Auto where the desktop cannot
// place them itself.
bool PlacedInFile(Placement placement);

// Writes "WallpaperStyle" and "TileWallpaper" into the open desktop key
// for the placement of a picture of that size on the primary screen (Auto
// as what it chooses); centre where the wallpaper's file holds the picture
// already placed or the desktop cannot place it as chosen. Nothing for the
// system's own setting, which stays as it is.
void WriteDesktopStyle(const RegistryKey& desktop, Placement placement, PictureSize picture);
