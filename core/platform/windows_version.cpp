#include "core/platform/windows_version.h"

#include "core/platform/system_seam.h"

bool WindowsAtLeast(DWORD major, DWORD minor) {
  OSVERSIONINFOA version = {};
  if (!ReportedWindowsVersion(&version)) return true;
  return version.dwMajorVersion > major || (version.dwMajorVersion == major && version.dwMinorVersion >= minor);
}
