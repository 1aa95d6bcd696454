// The wallpaper of a desktop of several monitors, each showing its own
// picture: one file covering the virtual screen, each monitor's picture
// placed on that monitor's rectangle, the gaps between monitors in the
// desktop's background colour.
#pragma once

#include <vector>

#include "core/platform/monitors.h"
#include "core/platform/program_files.h"
#include "core/wallpaper/monitor_pictures.h"
#include "core/wallpaper/placement.h"

// Composes one picture for each monitor (the primary first, as
// SystemMonitorAreas gives them) into one wallpaper file covering the
// virtual screen, each placed by placement on its monitor's rectangle (the
// system's own setting means fill here: the system's style applies to the
// whole desktop), one picture decoded at a time, the file written whole
// before it is named and in constant memory; then names it as the user's
// wallpaper with the span style (Windows 8 and later) or tiled from the
// primary monitor's top left (Windows 7 and earlier, the file's columns
// and rows turned round so that monitors left of or above the primary
// show their own pictures), and with broadcast asks the system to apply it
// at once, as InstallWallpaper does. The monitors are the caller's of this
// change (SystemMonitorAreas asked for it): nothing of an earlier change's
// layout is kept, so after a change of monitors (a laptop undocked) the
// file is composed for the monitors of that moment.
ComposedInstall InstallComposedWallpaper(const std::vector<MonitorArea>& monitors, const MonitorPictures& pictures,
                                         const WallpaperFiles& files, bool broadcast, Placement placement);
