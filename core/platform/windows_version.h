// The version of Windows the program runs on, as the system reports it.
#pragma once

#include <windows.h>

// Whether the system reports that version (major.minor) or a later one
// (GetVersionExA, through ReportedWindowsVersion): 5.1 Windows XP, 6.1
// Windows 7, 6.2 Windows 8 (which is also what a later system reports to a
// program that does not name it in its manifest). A system that does not
// say is taken as a recent one.
bool WindowsAtLeast(DWORD major, DWORD minor);
