// The full-screen viewer popup: steps through the list with Up and Down,
// hides at a click, a character key, the loss of the focus or a close.
#pragma once

#include <windows.h>

LRESULT CALLBACK ViewerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
