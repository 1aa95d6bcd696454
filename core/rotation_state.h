// The program-wide state: one set of variables per process, read and written
// directly by every operation. Positions in Names and Were count from 1, as
// in the settings file; index 0 is never used. List-box rows count from 0.
#pragma once

#include <string>

#include "core/placement.h"
#include "core/rotation.h"

struct RotationState {
  // The picture list. Were[i] is the flag of position i, not of a path.
  std::string Names[MaxPictures + 1];
  bool Were[MaxPictures + 1] = {};
  int Count = 0;

  // The schedule.
  int Frequence = 0;
  int LastChange = 0;
  bool ChangeDue = false;
  int CurrentIndex = 0;
  // How the wallpaper is placed on the screen, kept with the interval.
  ::Placement Placement = ::Placement::AsWindowsHas;

  // The settings file and unsaved changes.
  std::string IniPath;
  bool Modified = false;
};

extern RotationState State;

// The held list, interval and last change as a rotation: the first
// min(Count, MaxPictures) pictures.
Rotation HeldRotation();

// The rotation's shown flags into Were, each at its picture's place.
void HoldShownFlags(const Rotation& rotation);

// Back to the initial values of a new process.
void ResetRotationState();
