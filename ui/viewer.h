// The full-screen viewer popup: steps through the list with Up and Down,
// hides at a click, a character key, the loss of the focus or a close.
#pragma once

#include <windows.h>

// The key message as the viewer hands it on: only the low 16 bits of
// wParam, the virtual-key code, are read.
struct KeyMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;
};

LRESULT CALLBACK ViewerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ViewerKeyDown(const KeyMessage& keyMessage);
