#include "core/platform/monitors.h"

#include <algorithm>

#include "core/platform/system_seam.h"

std::vector<MonitorArea> SystemMonitorAreas() {
  std::vector<MonitorArea> areas = Monitors();
  std::stable_partition(areas.begin(), areas.end(), [](const MonitorArea& monitor) { return monitor.primary; });
  return areas;
}
