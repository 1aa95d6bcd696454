// How texts reach the screen. The program's own texts are Windows-1251
// bytes; paths are in the system's ANSI code page, as the file calls give
// and take them. Both are shown through the wide calls, each converted
// from its own code page, so that the Russian texts read right whatever
// the system's language for non-Unicode programs, and a path still shows
// as the file calls name it. Every text the program shows, its own and
// the paths, goes through here. The file calls' conversions are no part
// of this: the wide file calls take a path's UTF-16 form from PathText
// (core/file_helpers.cpp), and the folder import turns the names that its
// wide search gives back into the ANSI code page itself, for the list and
// the ANSI file calls (ui/folder_import.cpp).
#pragma once

#include <windows.h>

#include <string>

// The program's own text, Windows-1251 bytes, in UTF-16.
std::wstring ProgramText(const std::string& text);
// A path (or any text the system gave in its ANSI code page) in UTF-16.
std::wstring PathText(const std::string& path);
// A string of the resource table, which holds UTF-16 already; empty when
// there is none of that id.
std::wstring ResourceText(UINT id);

// A message box; the result is the button pressed, 0 when the box could
// not be shown. The caption is always the program's own text.
int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT style);
// One whose text mixes the program's text and paths, composed by the
// caller from ProgramText and PathText.
int ShowBox(HWND owner, const std::wstring& text, const std::string& caption, UINT style);

// A window, top-level or child, made with its caption or text: a Unicode
// window, so that a caption in Cyrillic survives any code page. Class
// names are ASCII. creation reaches the window's procedure with
// WM_NCCREATE and WM_CREATE (lpCreateParams).
HWND CreateTextWindow(const char* className, const std::wstring& text, DWORD style, int x, int y, int width,
                      int height, HWND parent, HMENU menuOrId, void* creation = nullptr);

// A control's text set after its creation.
void SetControlText(HWND control, const std::wstring& text);

// A modal dialog from the resources, whose texts are UTF-16 there: the
// wide call keeps them so.
INT_PTR ShowDialog(HWND owner, const char* templateName, DLGPROC procedure);
