// The main window's sorted list box (WindowState::ListBox): the view of the
// rotation's pictures, each row showing a picture's name (PictureName)
// where the list box sorts it and holding the picture's position in the
// rotation (its item data). Its horizontal scroll bar reaches the widest
// row: every operation that adds or takes off rows keeps the extent so.
// On a null list box each operation does nothing and yields 0. Rows and
// positions count from 0.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/rotation/rotation.h"

// A row for text (in the ANSI code page) where the list box sorts it; its
// row.
int ListAddString(HWND list, const std::string& text);
// A row for the picture at position, showing its name; its row.
int ListAddPicture(HWND list, const Picture& picture, size_t position);
int ListDeleteString(HWND list, int row);
int ListGetCount(HWND list);
int ListGetCurSel(HWND list);
int ListSetCurSel(HWND list, int row);
// While off, the list box does not draw itself; turned on, it draws anew.
void ListSetRedraw(HWND list, bool on);
// The row's text in the ANSI code page (a letter it lacks as the system
// maps it); empty for a bad row or without a list box.
std::string ListGetText(HWND list, int row);
// The width the horizontal scroll bar reaches, in pixels.
int ListHorizontalExtent(HWND list);
// The position of the picture the row shows; none for a bad row or
// without a list box.
std::optional<size_t> ListPositionOf(HWND list, int row);
void ListSetPosition(HWND list, int row, size_t position);

// The pictures' paths, in their order.
std::vector<std::string> PathsOf(const std::vector<Picture>& pictures);
// The name the list shows for the picture at path: the rotation's picture
// of that path by its PictureName, a path the rotation does not hold as it
// stands.
std::wstring ListedName(const std::vector<Picture>& pictures, const std::string& path);

// The rows of a list just read, pictures[k] at position k, each in its row
// as the list box sorts it; a picture of an empty path has no row. The
// list box is drawn once, when all are in.
void ListNames(HWND list, const std::vector<Picture>& pictures);
// The whole rotation listed anew.
void ListRotation(HWND list, const std::vector<Picture>& pictures);
// After pictures left the rotation, which held before's paths and holds
// after's now (the same pictures in their order, some gone): the rows of
// the pictures gone go too, and every other row holds its picture's new
// position.
void ListFollowRemovals(HWND list, const std::vector<std::string>& before, const std::vector<Picture>& after);
