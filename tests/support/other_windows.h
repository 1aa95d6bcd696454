// Windows of another process, as a test reads them and gives them input.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// How long a test waits on the program: for a run to end, or for one of
// its windows to answer a message.
inline constexpr DWORD kRunTimeoutMs = 30000;

// Asks the window to close, as its close box does.
void PostClose(HWND window);

// Another process's window as a test reads it.
RECT WindowRect(HWND window);                // screen coordinates
RECT ChildRect(HWND parent, HWND child);     // in the parent's client area
LONG WindowStyle(HWND window);
// A control's own text (WM_GETTEXT): GetWindowText of another process's
// window gives only the text the system keeps, never an edit's.
std::string ControlText(HWND control);
// The list box's rows, read as UTF-16 and turned into Windows-1251 (an ANSI
// read across processes yields only the first character under Wine).
std::vector<std::string> ListBoxRows(HWND list);

// Real input through the X server, as a user gives it: xdotool with these
// arguments. False when it could not be run or failed.
bool RealInput(const std::string& xdotoolArguments);
// A left click at a window's centre.
bool ClickOn(HWND window);
