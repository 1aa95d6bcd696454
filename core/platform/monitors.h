// The monitors of the desktop, as the system names them.
#pragma once

#include <windows.h>

#include <vector>

// One monitor of the desktop: its rectangle on the virtual screen (the
// primary monitor's top left is 0,0; the others may lie at negative
// coordinates), and whether it is the primary one.
struct MonitorArea {
  RECT area;
  bool primary = false;
};

// The monitors of the desktop (EnumDisplayMonitors, GetMonitorInfoA), the
// primary first, the others in the order the system names them; empty
// where the system names none.
std::vector<MonitorArea> SystemMonitorAreas();

// The size in pixels of each monitor (EnumDisplayMonitors, GetMonitorInfoA);
// empty where the system names none.
std::vector<SIZE> SystemMonitorSizes();
