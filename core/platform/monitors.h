// The monitors of the desktop, as the system names them.
#pragma once

#include <windows.h>

#include <vector>

// The size in pixels of each monitor (EnumDisplayMonitors, GetMonitorInfoA);
// empty where the system names none.
std::vector<SIZE> SystemMonitorSizes();
