// The rotation as a value: its pictures in the list's order, each with
// whether it was shown in the current cycle, the interval between changes
// and the day of the last change, and how its pictures are placed on the
// screen. Positions count from 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/rotation/interval.h"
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
  // The time from one change to the next, in intervalUnit (days unless
  // the user chose hours or minutes); 0 changes at every run.
  int intervalDays = 0;
  // The day number (DayNumber) of the last change.
  int lastChangeDay = 0;
  // How the wallpaper is placed on the screen.
  Placement placement = Placement::AsWindowsHas;
  // The unit of the interval.
  IntervalUnit intervalUnit = IntervalUnit::Days;
  // The minute of the last change (MinuteNumber, in UTC), where it is
  // known; the schedule counts an interval of hours or minutes from it.
  std::optional<int64_t> lastChangeMinute;
};
