// What lets Murivo.exe start on Windows XP, whose kernel32 lacks functions
// that the static C++ runtime imports.
#pragma once

#include <windows.h>

// The tick count, widened to 64 bits across its 49.7-day wrap: each value
// the 32-bit count gave after the last one, taken from the first call on.
struct TickCountWidener {
  DWORD last = 0;
  ULONGLONG high = 0;
};
ULONGLONG WidenTickCount(TickCountWidener& widener, DWORD now);

// Stands in for the import of GetTickCount64: the system's own where there
// is one (Vista and later), else the widened GetTickCount.
extern "C" ULONGLONG WINAPI MurivoGetTickCount64();
