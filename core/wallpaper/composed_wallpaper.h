// The wallpaper of a desktop of several monitors, each showing its own
// picture: one file covering the virtual screen, each monitor's picture
// placed on that monitor's rectangle, the gaps between monitors in the
// desktop's background colour.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/monitors.h"
#include "core/platform/program_files.h"
#include "core/wallpaper/placement.h"

// Where a composed change takes its pictures from, monitor by monitor
// (positions in the monitors handed to InstallComposedWallpaper).
struct MonitorPictures {
  // The path of the next candidate for that monitor; nothing when none is
  // left, and the monitor shows the desktop's background colour.
  std::function<std::optional<std::string>(size_t monitor)> next;
  // A candidate that cannot be shown (its failure's OfPicture()), called
  // before the next candidate is asked for the same monitor. A failure of
  // any other kind (the wallpaper file cannot be written) ends the change:
  // it goes on to the caller, and nothing is installed.
  std::function<void(size_t monitor, const std::string& path, const Failure& failure)> cannotShow;
};

// What a composed change installed.
struct ComposedInstall {
  // The wallpaper file written (files.first, or files.second while the
  // first cannot be replaced); empty when no monitor got a picture, and
  // nothing was written or installed.
  std::string file;
  // The picture each monitor shows, in the monitors' order; nothing for a
  // monitor that ran out of candidates.
  std::vector<std::optional<std::string>> shown;
};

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
// at once, as InstallWallpaper does.
ComposedInstall InstallComposedWallpaper(const std::vector<MonitorArea>& monitors, const MonitorPictures& pictures,
                                         const WallpaperFiles& files, bool broadcast, Placement placement);
