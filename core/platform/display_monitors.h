// The system's enumeration of the desktop's monitors.
#pragma once

#include <vector>

#include "core/platform/monitor_area.h"

// The monitors as EnumDisplayMonitors and GetMonitorInfoA name them, in
// the system's order; empty where the system names none. What the
// system's seam asks (Monitors, core/platform/system_seam.h).
std::vector<MonitorArea> EnumeratedMonitorAreas();
