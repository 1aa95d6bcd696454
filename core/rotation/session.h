// What a run works on: the rotation, the settings file it came from, and
// where the run stands with it. Each run owns its own: the window-less run
// a local, the editor its main window's parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/rotation/rotation.h"

struct RotationSession {
  // The pictures, counted from 0, with the interval, the last change and
  // the placement.
  Rotation rotation;
  // The count the list states. It is the number of pictures, except for a
  // negative count, which a settings file with no entries states and which
  // is written back as read, and for a count past MaxPictures, a list whose
  // cycle is never drawn from and begins again with the first picture.
  // rotation.pictures holds the first min(statedCount, MaxPictures), at
  // least none.
  int statedCount = 0;

  // Whether a change is due, and the position installed last (-1: none).
  bool changeDue = false;
  int installedPosition = -1;
  // The day and the minute of the last change made: as the settings file
  // holds them, or of this run's last install. The schedule moves the
  // rotation's last change to now as soon as a change is due; a change
  // that installs nothing puts it back to these.
  int lastChangeMade = 0;
  std::optional<int64_t> lastChangeMinuteMade;

  // The pictures the missing picture sweep named and the user kept: this
  // run asks no more about them, and a change passes over them silently.
  std::vector<std::string> keptMissing;

  // The settings file and whether the rotation holds changes not saved.
  std::string settingsPath;
  bool modified = false;
};
