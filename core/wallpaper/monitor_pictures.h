// What a change composed of one picture for each monitor takes its
// pictures from, and what it showed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"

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
