#include "core/platform/windows_version.h"

bool VersionAtLeast(const OSVERSIONINFOA& version, DWORD major, DWORD minor) {
  return version.dwMajorVersion > major || (version.dwMajorVersion == major && version.dwMinorVersion >= minor);
}

bool WindowsAtLeast(DWORD major, DWORD minor) {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return true;
  return VersionAtLeast(version, major, minor);
}
