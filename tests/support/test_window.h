// A real top-level window standing in for the main window: the owner of
// dialogs and boxes, with the seven buttons and the status bar placed as
// the main window places them, set into State while the owner lives.
#pragma once

#include <windows.h>

#include <string>

class TestMainWindow {
 public:
  TestMainWindow();
  ~TestMainWindow();
  TestMainWindow(const TestMainWindow&) = delete;
  TestMainWindow& operator=(const TestMainWindow&) = delete;
  HWND Handle() const { return window_; }
  // The status bar's text.
  std::string StatusText() const;

 private:
  HWND window_;
};
