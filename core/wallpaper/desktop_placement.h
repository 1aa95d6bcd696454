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

// Whether the desktop spreads one wallpaper over all its monitors (the
// span style, WallpaperStyle 22): Windows 8 (6.2) and later, by the same
// version. Before it a picture spread over several monitors is tiled from
// the primary monitor's top left.
bool DesktopSpansMonitors();

// The size a placement that scales writes the wallpaper file at: the
// largest monitor's (by its pixels; for one monitor, the screen's), the
// primary screen's where the system names no monitor.
PictureSize LargestMonitorSize();

// Whether the placement scales the picture to the screen: fill, fit,
// stretch and Auto.
bool PlacementScales(Placement placement);

// What an install asks of the desktop, reckoned once for the chosen
// placement, and only what the placement needs: whether the wallpaper
// file holds the picture already placed at the size of the largest
// monitor (every placement that scales, on every Windows, so that the
// system shows the file pixel for pixel), that size (asked only then), and
// the placement the desktop's values ask for: the placement itself, but
// centre where the desktop cannot fit or fill (before Windows 7) and the
// file holds the picture fitted or filled.
struct DesktopPlan {
  Placement placement = Placement::AsWindowsHas;
  bool placedInFile = false;
  PictureSize screen;
  Placement style = Placement::AsWindowsHas;
};
DesktopPlan PlanDesktop(Placement placement);

// Writes "WallpaperStyle" and "TileWallpaper" into the open desktop key
// for the plan's style for a picture of that size on its screen (Auto as
// what it chooses). Nothing for the system's own setting, which stays as
// it is.
void WriteDesktopStyle(const RegistryKey& desktop, const DesktopPlan& plan, PictureSize picture);
