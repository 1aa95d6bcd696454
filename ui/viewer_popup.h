// Showing and hiding the full-screen viewer popup, for the preview that
// draws into it and for the viewer's own procedure.
#pragma once

#include "ui/window_state.h"

// Maximised, and painted with its background at once, before a slow
// decode starts.
void ShowViewer(const WindowState& parts);

// Hidden, with the focus back on the list, and the main window's preview
// asked to show the last picture viewed.
void HideViewer(const WindowState& parts);
