#include "ui/viewer.h"

// Stand-ins until the viewer's own behaviour is built.
LRESULT CALLBACK ViewerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
void HideViewer() {}
void ViewerKeyDown(const KeyMessage&) {}
