// The rotation as a value: its pictures in the list's order, each with
// whether it was shown in the current cycle, the interval between changes
// and the day of the last change, and how its pictures are placed on the
// screen. Positions count from 0.
#pragma once

#include <string>
#include <vector>

#include "core/wallpaper/placement.h"

// The most pictures a list holds.
inline constexpr int MaxPictures = 1024;

struct Picture {
  std::string path;
  bool shown = false;
};

struct Rotation {
  // At most MaxPictures.
  std::vector<Picture> pictures;
  // The days from one change to the next; 0 changes at every logon.
  int intervalDays = 0;
  // The day number (DayNumber) of the last change.
  int lastChangeDay = 0;
  // How the wallpaper is placed on the screen.
  Placement placement = Placement::AsWindowsHas;
};
