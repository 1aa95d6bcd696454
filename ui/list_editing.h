// The editing of the picture list. The list box holds the list as the user
// sees it; the rotation's pictures are rebuilt from it after every edit.
#pragma once

#include <windows.h>

#include <string>

// Adds path, or the path edit's text when path is empty. interactive: the
// add button and Enter (a duplicate is reported, the picture previewed);
// not interactive: the folder import.
void AddPicture(const std::string& path, bool interactive);

// Removes the selected entry after the user confirms; owner owns the boxes.
void DeleteSelected(HWND owner);

// The text of list row index (0-based), or of the selected row for -1;
// empty when there is none. The result is also put into the path edit.
std::string SelectedPath(int index);

// The rotation's pictures and their count from the list box's rows.
void SyncNamesFromList();

// While one lives, the selection of each add is kept back and made only
// when something could show it: before a box and when it goes. A folder
// import selects every entry it adds in turn, only the last is ever seen,
// and every other selection would be work for the list box that no one
// sees.
class SelectionKeptBack {
 public:
  SelectionKeptBack();
  ~SelectionKeptBack();
  SelectionKeptBack(const SelectionKeptBack&) = delete;
  SelectionKeptBack& operator=(const SelectionKeptBack&) = delete;
};

// The list holds its 1024 pictures, the most it has room for.
bool ListIsFull();
// Tells the user, once, that nothing more can be added.
void ReportListFull();
