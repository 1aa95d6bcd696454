// A real, hidden, sorting list box standing in for the main window's, set
// as Window().ListBox while the owner lives.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TestListBox {
 public:
  TestListBox();
  ~TestListBox();
  TestListBox(const TestListBox&) = delete;
  TestListBox& operator=(const TestListBox&) = delete;
  HWND Handle() const { return list_; }
  std::vector<std::string> Rows() const;

 private:
  HWND list_;
};
