// Where each monitor's picture lies in a wallpaper file composed for a
// desktop of several monitors, by how the desktop lays that file out.
#pragma once

#include <utility>
#include <vector>

#include "core/pictures/rows.h"
#include "core/platform/monitors.h"

// How the desktop shows one file over all its monitors: spread over the
// virtual screen from its top left (the span style, Windows 8 and later),
// or tiled from the primary monitor's top left (Windows 7 and earlier),
// each pixel of the virtual screen showing the file's pixel at its
// distance from the primary's top left, wrapped round the file's width and
// height.
enum class ComposedSpread { Spanned, TiledFromPrimary };

struct ComposedLayout {
  // The file: the size of the virtual screen's bounding rectangle of the
  // monitors that have an area; none without one.
  PictureSize file;
  // Each monitor's rectangle in the file, in the monitors' order: its top
  // left within the file, its size the monitor's (none for a monitor
  // without area). Tiled from the primary, the rectangle of a monitor left
  // of or above the primary starts near the file's right or bottom edge
  // and may go on round it at the left or the top.
  std::vector<PlacedRect> monitors;
};

ComposedLayout LayoutOnFile(const std::vector<MonitorArea>& monitors, ComposedSpread spread);

// The runs of columns [first, second) of the file's row y that no
// monitor's rectangle covers (the gaps between monitors), left to right.
std::vector<std::pair<int, int>> UncoveredRuns(const ComposedLayout& layout, int y);
