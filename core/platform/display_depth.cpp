#include "core/platform/display_depth.h"

#include <windows.h>

int InformationContextBitsPerPixel() {
  HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) return 0;
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  DeleteDC(screen);
  return bits;
}
