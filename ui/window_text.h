// The windows, boxes and dialogs that show the program's texts, made
// through the wide calls with the texts core/platform/display_text.h converts.
#pragma once

#include <windows.h>

#include <string>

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
// wide call keeps them so. init reaches the procedure with WM_INITDIALOG.
INT_PTR ShowDialog(HWND owner, const char* templateName, DLGPROC procedure, LPARAM init = 0);
