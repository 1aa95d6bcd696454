#include "ui/hints.h"

// Stand-in until the hints are built.
void UpdateHint(HWND, int, int, bool) {}
