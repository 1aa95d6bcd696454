// The monitors of the desktop, as the system names them.
#pragma once

#include <vector>

#include "core/platform/monitor_area.h"

// The monitors of the desktop at this moment (asked of the system at each
// call, never kept: a laptop undocked since the last call has fewer), the
// primary first, the others in the order the system names them; empty
// where the system names none.
std::vector<MonitorArea> SystemMonitorAreas();
