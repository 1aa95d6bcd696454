#include "ui/viewer_popup.h"

#include <windows.h>

#include "ui/window_state.h"

void ShowViewer(const WindowState& parts) {
  ShowWindow(parts.ViewerWindow, SW_SHOWMAXIMIZED);
  UpdateWindow(parts.ViewerWindow);
}

// Hiding the focused viewer sends it WM_KILLFOCUS, which comes back here;
// on a hidden viewer with the focus on the list both calls change nothing.
void HideViewer(const WindowState& parts) {
  ShowWindow(parts.ViewerWindow, SW_HIDE);
  SetFocus(parts.ListBox);
  // The preview must show the last picture viewed, which the arrow keys
  // selected without notice. A composing desktop keeps the main window's
  // picture while the viewer covers it, so uncovering it paints nothing:
  // ask for the paint (without erasing; a paint that finds the viewer
  // already hidden costs one block copy).
  if (parts.Main) InvalidateRect(parts.Main, nullptr, FALSE);
}
