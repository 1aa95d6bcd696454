#include "core/platform/monitors.h"

#include <new>

namespace {

// Called by the system for each monitor: no exception may leave it.
BOOL CALLBACK AddMonitorSize(HMONITOR monitor, HDC, LPRECT, LPARAM sizes) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  try {
    reinterpret_cast<std::vector<SIZE>*>(sizes)->push_back(
        SIZE{info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top});
  } catch (const std::bad_alloc&) {
    return FALSE;  // the monitors counted so far are all that is known
  }
  return TRUE;
}

}  // namespace

std::vector<SIZE> SystemMonitorSizes() {
  std::vector<SIZE> sizes;
  // A failed enumeration leaves the sizes found so far, none at worst.
  EnumDisplayMonitors(nullptr, nullptr, AddMonitorSize, reinterpret_cast<LPARAM>(&sizes));
  return sizes;
}
