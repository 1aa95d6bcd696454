// One monitor of the desktop, as the system names it.
#pragma once

#include <windows.h>

// One monitor of the desktop: its rectangle on the virtual screen (the
// primary monitor's top left is 0,0; the others may lie at negative
// coordinates), and whether it is the primary one.
struct MonitorArea {
  RECT area;
  bool primary = false;
};
