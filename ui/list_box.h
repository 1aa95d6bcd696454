// The main window's sorted list box, Window().ListBox: the rows of the picture
// list as the user sees them. Without a list box (before the window is
// made) each operation does nothing and yields 0. Rows count from 0.
#pragma once

#include <string>
#include <vector>

int ListAddString(const std::string& text);
int ListFindString(const std::string& prefix);
int ListDeleteString(int row);
int ListGetCount();
int ListGetCurSel();
int ListSetCurSel(int row);
// While off, the list box does not draw itself; turned on, it draws anew.
void ListSetRedraw(bool on);
// The row's text; empty for a bad row or without a list box.
std::string ListGetText(int row);

// The names of a list just read, each in its row as the list box sorts
// it; the list box is drawn once, when all are in.
void ListNames(const std::vector<std::string>& names);
// Takes off the row of each name, in turn.
void UnlistNames(const std::vector<std::string>& names);
