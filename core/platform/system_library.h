// Functions of system libraries that only the window run needs (the
// common controls, the shell, COM), found when first called: imported, the
// libraries would be loaded at every start, also by the window-less run at
// logon, which needs none of them and must start quickly and small.
#pragma once

#include <windows.h>

#include <string>

// The function `name` of the system library `library` (loaded from the
// system's own folder, never from beside the program, and kept loaded);
// null when either is missing.
template <class Function>
Function SystemFunction(const char* library, const char* name) {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  HMODULE module = LoadLibraryA((std::string(folder, length) + "\\" + library).c_str());
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
