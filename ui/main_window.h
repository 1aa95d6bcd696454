// The window run's main window: one object attached to its window, which
// owns its controls' handles and its caches (WindowState), made apart from
// the message loop that runs it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/rotation/random_source.h"
#include "ui/next_picture_requests.h"
#include "ui/viewer.h"
#include "ui/window_state.h"

// Registers the main class "Murivo" (main) or the viewer class "TViewMV";
// true when the system gave the class an atom.
bool RegisterWndClass(bool main);

class MainWindow {
 public:
  // Registers the classes and makes the main window, its hidden viewer
  // popup and its eleven controls, not yet shown. The window is set into
  // its parts (WindowState::Main) from its first message on. Null after the failure has
  // been reported in a box. The object must outlive its window; from
  // WM_NCDESTROY on the window is not attached to it. The window's
  // choices draw from random, which must outlive the object.
  static std::unique_ptr<MainWindow> Create(RandomSource& random);

  // The main class's window procedure: it attaches the object at
  // WM_NCCREATE (the window's own slot) and hands every later message to
  // it.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND Handle() const { return window_; }
  WindowState& Parts() { return parts_; }

  // Shown: the first show reads the settings file and fills the list; the
  // first paint follows at once.
  void Show();

  // Delete and Enter on the list box are the program's, not the list
  // box's: true when msg is one of them, which is then neither translated
  // nor dispatched. What they start is a command, under the same guard as
  // the window's own.
  bool InterceptListKey(const MSG& msg);

 private:
  MainWindow(RandomSource& random, std::string folder) : random_(random), nextPictures_(std::move(folder)) {}

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCreate();
  void OnDestroy();
  void OnPaint();
  void OnEraseBackground();
  void OnShowWindow(WPARAM shown);
  bool OnActivate(WPARAM state);
  void OnSetCursor(WPARAM control);
  void OnAbout();
  void OnListColours();
  void OnMouseMove(LPARAM position);
  void OnNextPicture();
  void CreateControls();

  HWND window_ = nullptr;
  WindowState parts_;
  std::unique_ptr<Viewer> viewer_;
  RandomSource& random_;
  // The next-picture commands the window takes, and how deep in its own
  // messages it is: a command is made only from its loop, never inside a
  // question or a change under way.
  NextPictureRequests nextPictures_;
  int depth_ = 0;
};

// Dispatches the thread's messages, the list keys of window among them,
// until WM_QUIT; returns its exit code.
int RunMessageLoop(MainWindow& window);

// The window run: the single-instance test, the window made and shown,
// the message loop; its choices draw from random. Returns the process's
// exit code.
int RunWindow(RandomSource& random);

// Whether the editor window of any copy of the program is open in this
// session.
bool EditorWindowOpen();

// Where the editor window of this copy's folder is open, hands it the
// next-picture command, so that the change is made by the editor (whose
// closing would otherwise write back the flags it read before); true when
// the editor took it. False where no editor is open, where it is another
// folder's, or where it closes: the command then makes the change itself.
bool PassNextPictureToEditor();
