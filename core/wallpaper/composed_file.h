// The wallpaper file composed of one picture for each monitor, as the
// desktop lays it out over its monitors, without touching the desktop's
// setting.
#pragma once

#include <windows.h>

#include <vector>

#include "core/platform/monitors.h"
#include "core/platform/program_files.h"
#include "core/wallpaper/composed_layout.h"
#include "core/wallpaper/monitor_pictures.h"
#include "core/wallpaper/placement.h"

// Writes one 24-bit file the size of the monitors' bounding rectangle,
// each monitor's rectangle in it (LayoutOnFile, by spread) holding the
// first of its candidates that can be shown, placed by placement at the
// monitor's size (AsWindowsHas as fill; centre and tile as on one screen,
// from the monitor's top left, clipped to it), the gaps between monitors
// and a monitor without candidates in background, which is also laid
// under transparency. The file is the monitors' of the call: nothing of an
// earlier layout is kept. One picture is decoded at a time, its rows
// written to their place in the file as they come (BmpCanvas), so memory
// does not grow with the pictures or the file; a picture that fails
// part-way has its rectangle painted again by the next candidate or the
// background. The file goes to files.first, or files.second while that
// cannot be replaced, whole before it is named (WriteWallpaperFile). A
// candidate's own failure goes to pictures.cannotShow before the next is
// asked for; any other failure ends the write, the file as it was and no
// temporary file left, and goes on. Where no monitor gets a picture,
// nothing is written and the result names no file.
ComposedInstall ComposeWallpaperFile(const std::vector<MonitorArea>& monitors, const MonitorPictures& pictures,
                                     const WallpaperFiles& files, Placement placement, ComposedSpread spread,
                                     COLORREF background);
