// The program's own main window, made in the test process by the program's
// own code (MainWindow::Create) and shown as the window run shows it: its
// eleven controls, the preview's caption label, the sorting list box, the
// path edit and the hidden, topmost viewer popup. The first show reads the
// settings file, made new in a folder of the fixture's own unless the test
// has set the program's folder itself. The window is destroyed with no
// unsaved changes and no install of this run, so that closing asks nothing
// and installs nothing; its classes go with it, for the next fixture.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/rotation/random_source.h"
#include "support/temp_folder.h"
#include "ui/window_state.h"

class MainWindow;

class EditorWindows {
 public:
  EditorWindows();
  ~EditorWindows();
  EditorWindows(const EditorWindows&) = delete;
  EditorWindows& operator=(const EditorWindows&) = delete;

  // The window's parts, which its object owns and hands to the units.
  WindowState& Parts() const;
  HWND Main() const;
  HWND Label() const;
  HWND List() const;
  HWND Edit() const;
  HWND Viewer() const;
  // The status bar's text.
  std::string StatusText() const;

  // Adds the rows to the rotation and the list box, the rotation in the
  // list's order.
  void Fill(const std::vector<std::string>& rows);
  // Dispatches what is waiting in this thread's queue, as the program's
  // message loop does (TranslateMessage, so keys bring WM_CHAR).
  void Pump();

 private:
  TempFolder folder_;
  bool ownFolder_ = false;
  // The window run's source, seeded as a new engine is.
  RandomSource random_{std::mt19937::default_seed};
  std::unique_ptr<MainWindow> window_;
};

// A window's own text, read in this process.
std::string TextOf(HWND window);
