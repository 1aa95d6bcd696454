#include "ui/window_state.h"

WindowState Window;

void ResetWindowState() { Window = WindowState(); }
