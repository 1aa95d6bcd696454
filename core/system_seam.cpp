#include "core/system_seam.h"

BOOL WriteFileSlice(HANDLE file, const void* data, DWORD size, DWORD* written) {
  return WriteFile(file, data, size, written, nullptr);
}

LONG OpenMachineKeyForWriting(const char* subKey, HKEY* key) {
  *key = nullptr;
  const LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_ALL_ACCESS, key);
  if (rc != ERROR_SUCCESS) *key = nullptr;
  return rc;
}
