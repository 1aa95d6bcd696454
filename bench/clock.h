// The one clock of every benchmark program, so that their figures compare.
#pragma once

#include <windows.h>

// Milliseconds of the performance counter: GetTickCount steps in 10 to 16
// ms, coarser than the phases measured.
inline double NowMs() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}
