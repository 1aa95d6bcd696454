// The only routines that put a picture on the screen: into the main
// window's preview box, or full screen into the viewer, which ShowPicture
// shows; both with the main window's parts, whose preview cache they keep.
#pragma once

#include <string>

#include "ui/window_state.h"

// A request to show path: renders it when the cached rendering is not for
// this path and mode, then draws. An empty path in preview mode wipes the
// box grey. The decoder is chosen by what the file holds. A JPEG, PNG, GIF
// or WebP picture that does not decode throws (Failure); the cache keeps
// its old values, and in full-screen mode the viewer is hidden first.
void ShowPicture(WindowState& parts, const std::string& path, bool fullScreen);

// The same drawing for a repaint (the main window's paint): a picture whose
// decode failed last is not tried again, so its failure is reported once;
// its caption shows and its box stays empty until the next request.
void RepaintPicture(WindowState& parts, const std::string& path, bool fullScreen);
