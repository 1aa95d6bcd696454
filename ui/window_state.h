// The window run's own state: the handles of the controls the core never
// uses, and the preview's cache. The main window and the list box, which
// the core needs too, are in the rotation's state.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/bitmap.h"

struct WindowState {
  // Null until RunWindow makes them; nothing changes them afterwards.
  HWND PathEdit = nullptr;
  HWND PreviewLabel = nullptr;
  HWND StatusBar = nullptr;
  HWND ViewerWindow = nullptr;
  HWND BrowseButton = nullptr;
  HWND AddButton = nullptr;
  HWND DeleteButton = nullptr;
  HWND SaveButton = nullptr;
  HWND ViewButton = nullptr;
  HWND SetButton = nullptr;
  HWND SettingsButton = nullptr;

  // The preview's cache: the last rendering, of PreviewPath (empty: none
  // usable) for the viewer (PreviewFullScreen) or the preview box. Made
  // with the main window, freed with it.
  std::unique_ptr<Bitmap> ImageBitmap;
  std::string PreviewPath;
  bool PreviewFullScreen = false;
  // The picture whose last decode failed: a repaint does not try it again.
  std::string PreviewFailedPath;

  // Draw the preview again at the list box's next colour request: an
  // install with immediate effect repaints the desktop.
  bool ListRepaintPending = false;
};

extern WindowState Window;

// Back to the initial values of a new process (tests start each case here).
void ResetWindowState();
