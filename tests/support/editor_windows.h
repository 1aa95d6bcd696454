// Real windows in the test process standing in for the editor's: a main
// window of the program's size with the preview's caption label, a sorting
// list box and the path edit as children, and the hidden, topmost viewer
// popup with the program's own viewer procedure. Their handles are set in
// State while the owner lives, with an empty ImageBitmap.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class EditorWindows {
 public:
  // paintsPreview: the main window repaints the preview as the program's
  // does at every paint, under the program's guard.
  explicit EditorWindows(bool paintsPreview = false);
  ~EditorWindows();
  EditorWindows(const EditorWindows&) = delete;
  EditorWindows& operator=(const EditorWindows&) = delete;

  HWND Main() const { return main_; }
  HWND Label() const { return label_; }
  HWND List() const { return list_; }
  HWND Edit() const { return edit_; }
  HWND Viewer() const { return viewer_; }

  // Adds the rows to the list box and sets Count and Names from it.
  void Fill(const std::vector<std::string>& rows);
  // Dispatches what is waiting in this thread's queue, as the program's
  // message loop does (TranslateMessage, so keys bring WM_CHAR).
  void Pump();

 private:
  HWND main_ = nullptr, label_ = nullptr, list_ = nullptr, edit_ = nullptr, viewer_ = nullptr;
};

// A window's own text, read in this process.
std::string TextOf(HWND window);
