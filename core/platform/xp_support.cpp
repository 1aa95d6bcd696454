// The POSIX-thread runtime that the C++ library needs (libwinpthread)
// imports GetTickCount64 for its timed waits, which this single-threaded
// program never makes. Windows XP has no such function, and one missing
// import keeps the whole program from starting. So the executable fills the
// import's address slot itself, under the import library's own symbol
// name: the linker then takes no GetTickCount64 from kernel32's import
// library, and the runtime calls the function below instead.
#include "core/platform/xp_support.h"

ULONGLONG WidenTickCount(TickCountWidener& widener, DWORD now) {
  if (now < widener.last) widener.high += 0x100000000ull;
  widener.last = now;
  return widener.high | now;
}

extern "C" ULONGLONG WINAPI MurivoGetTickCount64() {
  using TickCount64Fn = ULONGLONG(WINAPI*)();
  // One thread, so the statics need no lock.
  static const TickCount64Fn system = reinterpret_cast<TickCount64Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
  static TickCountWidener widener;
  return system ? system() : WidenTickCount(widener, GetTickCount());
}

extern "C" ULONGLONG(WINAPI* MurivoGetTickCount64Slot)() __asm__("__imp__GetTickCount64@0");
ULONGLONG(WINAPI* MurivoGetTickCount64Slot)() = MurivoGetTickCount64;
