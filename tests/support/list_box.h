// A real, hidden, sorting list box standing in for the main window's: set
// as the parts' list box (when given) while the owner lives.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/window_state.h"

class TestListBox {
 public:
  TestListBox();
  explicit TestListBox(WindowState& parts);
  ~TestListBox();
  TestListBox(const TestListBox&) = delete;
  TestListBox& operator=(const TestListBox&) = delete;
  HWND Handle() const { return list_; }
  std::vector<std::string> Rows() const;

 private:
  HWND list_;
  WindowState* parts_ = nullptr;
};
