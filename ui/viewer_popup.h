// Showing and hiding the full-screen viewer popup, for the preview that
// draws into it and for the viewer's own procedure.
#pragma once

#include "ui/window_state.h"

// Makes the viewer's window, once, and sets its handle into the parts:
// true when it is there.
class ViewerWindowMaker {
 public:
  virtual bool MakeWindow() = 0;

 protected:
  ~ViewerWindowMaker() = default;
};

// Made at its first opening, maximised, and painted with its background
// at once, before a slow decode starts. false when it cannot be made: the
// main window's box says so.
bool ShowViewer(WindowState& parts);

// Hidden, with the focus back on the list, and the main window's preview
// asked to show the last picture viewed.
void HideViewer(const WindowState& parts);
