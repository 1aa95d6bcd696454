// The main window's parts: the rotation it edits, its own handle and its
// controls' handles, the preview's cache, the hint shown, the focus to
// give back and the selection kept back.
// The main window's object owns them (ui/main_window.h) and hands them to
// each unit that works on them; the core has none of them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/placement.h"
#include "core/rotation/session.h"

struct WindowState {
  // The rotation the window shows and edits, read from the settings file
  // when the window first shows, saved on the user's word.
  RotationSession Session;

  // The main window, which owns the run's boxes, and its sorted list box,
  // the view of the rotation (ui/list_box.h).
  HWND Main = nullptr;
  HWND ListBox = nullptr;
  // Null until the main window makes them; nothing changes them afterwards.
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
  // The placement it shows the picture with.
  Placement PreviewPlacement = Placement::AsWindowsHas;
  // The picture whose last decode failed: a repaint does not try it again.
  std::string PreviewFailedPath;
  // The picture whose failure a repaint reported before any request for it:
  // a selection's notice that follows (a list box may select a row on the
  // mouse press and notify on the release) does not try it again. Every
  // request forgets it.
  std::string RepaintReportedPath;
  // Why that path's picture cannot be shown, as the preview box says it
  // in its place; empty for a failure that is not the picture's own.
  std::wstring PreviewFailedReason;

  // An install with immediate effect was made in this run; never cleared.
  bool WallpaperApplied = false;

  // Draw the preview again at the list box's next colour request: an
  // install with immediate effect repaints the desktop.
  bool ListRepaintPending = false;

  // The settings file has been read into the list: the first show reads
  // it, a later show (after a hide) must not add every name a second time.
  bool ListLoaded = false;
  // The control that had the keyboard focus when the window was last
  // deactivated (by a box, a dialog, the viewer or another program).
  HWND FocusBeforeDeactivation = nullptr;

  // The string id of the status bar's hint shown last, 0 when none is
  // shown, and whether the bar shows a hint now. Only UpdateHint changes
  // them.
  int HintId = 0;
  bool HintShown = false;

  // While a SelectionKeptBack lives: the row of the latest add, whose
  // selection is made only when something could show it.
  bool KeepingSelectionBack = false;
  bool SelectionKept = false;
  int KeptRow = -1;
};
