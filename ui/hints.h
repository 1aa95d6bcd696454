// The status bar's one-line hint for the control under the mouse.
#pragma once

#include <windows.h>

#include "ui/window_state.h"

// byPosition false (WM_SETCURSOR): control is the window under the mouse.
// byPosition true (WM_MOUSEMOVE): x, y are the main window's client
// coordinates, where the preview box is found by its rectangle.
void UpdateHint(WindowState& parts, HWND control, int x, int y, bool byPosition);
