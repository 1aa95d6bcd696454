// The full-screen viewer popup: one object attached to its window, working
// on the main window's parts. It steps through the list with Up and Down,
// and hides at a click, a character key, the loss of the focus or a close.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/window_state.h"

// The viewer's window class.
inline constexpr char kViewerClass[] = "TViewMV";

class Viewer {
 public:
  // Makes the hidden, topmost popup, owned by the main window of parts,
  // and sets its handle into them (parts.ViewerWindow, null when it could
  // not be made). The class must be registered. The object must outlive
  // its window, which goes with the main window; parts must outlive the
  // object.
  static std::unique_ptr<Viewer> Create(WindowState& parts);

  // The viewer class's window procedure: it attaches the object at
  // WM_NCCREATE and hands every later message to it.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

 private:
  explicit Viewer(WindowState& parts) : parts_(parts) {}

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnKeyDown(WPARAM key);
  void StepTo(int row);

  WindowState& parts_;
};
