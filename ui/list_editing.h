// The editing of the picture list: the rotation is the list, the list box
// its sorted view (ui/list_box.h). Every edit leaves the rotation's
// pictures in the order of the list box's rows, the order the settings
// file is then saved in; until the first edit they keep the file's.
#pragma once

#include <windows.h>

#include <string>

#include "core/rotation/session.h"
#include "ui/window_state.h"

// Adds path, or the path edit's text when path is empty. interactive: the
// add button and Enter (a duplicate is reported, the picture previewed);
// not interactive: the folder import. fullName: the name as the user wrote
// it where path is its short name (the typed path's is found here).
void AddPicture(WindowState& parts, const std::string& path, bool interactive, const std::wstring& fullName = {});

// Removes the selected entry after the user confirms, in boxes owned by
// the main window.
void DeleteSelected(WindowState& parts);

// The text of list row index (0-based), or of the selected row for -1;
// empty when there is none. The result is also put into the path edit.
std::string SelectedPath(const WindowState& parts, int index);

// The rotation's pictures, and their count, in the order of the list
// box's rows, each row's picture found by the position it holds; a
// picture without a row (an empty name of the settings file) leaves the
// rotation.
void PutRotationInListOrder(WindowState& parts);

// While one lives, the selection of each add, and the rotation's taking
// the list's order, are kept back and made only when something could see
// them: before a box and when it goes. A folder import selects every
// entry it adds in turn, only the last is ever seen, and every other
// selection or reordering would be work that no one sees, and would make
// the import's cost grow with the square of the list's length.
class SelectionKeptBack {
 public:
  explicit SelectionKeptBack(WindowState& parts);
  ~SelectionKeptBack();
  SelectionKeptBack(const SelectionKeptBack&) = delete;
  SelectionKeptBack& operator=(const SelectionKeptBack&) = delete;

 private:
  WindowState& parts_;
};

// The list holds its 1024 pictures, the most it has room for.
bool ListIsFull(const RotationSession& session);
// Tells the user, once, that nothing more can be added.
void ReportListFull(WindowState& parts);
