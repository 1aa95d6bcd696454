#include "core/platform/display_monitors.h"

#include <new>

namespace {

// Called by the system for each monitor: no exception may leave it.
BOOL CALLBACK AddMonitorArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  try {
    reinterpret_cast<std::vector<MonitorArea>*>(areas)->push_back(
        MonitorArea{info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  } catch (const std::bad_alloc&) {
    return FALSE;  // the monitors counted so far are all that is known
  }
  return TRUE;
}

}  // namespace

std::vector<MonitorArea> EnumeratedMonitorAreas() {
  std::vector<MonitorArea> areas;
  // A failed enumeration leaves the monitors found so far, none at worst.
  EnumDisplayMonitors(nullptr, nullptr, AddMonitorArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}
