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
  // As the ANSI file calls take it: in the system's code page, a name it
  // cannot spell by its short (8.3) name.
  std::string path;
  bool shown = false;
  // The name as the user wrote it, where path is its short name because
  // the code page cannot spell it; empty otherwise. Shown and opened only
  // while it names the file that path names.
  std::wstring fullName{};
};

struct Rotation {
  // At most MaxPictures.
  std::vector<Picture> pictures;
  // The time from one change to the next, in intervalUnit (days unless
  // the user chose hours or minutes); 0 changes at every run.
  int interval = 0;
  // The day number (DayNumber) of the last change.
  int lastChangeDay = 0;
  // How the wallpaper is placed on the screen.
  Placement placement = Placement::AsWindowsHas;
  // The unit of the interval.
  IntervalUnit intervalUnit = IntervalUnit::Days;
  // The minute of the last change (MinuteNumber, in UTC), where it is
  // known; the schedule counts an interval of hours or minutes from it.
  std::optional<int64_t> lastChangeMinute;
  // Each monitor shows a picture of its own, where the desktop has more
  // than one; one picture across the desktop otherwise.
  bool picturePerMonitor = false;
  // Where the editor's folder chooser opens: the folder of the last
  // import, as the chooser gave it; empty before the first.
  std::wstring importFolder{};
};
