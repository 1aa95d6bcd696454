// The settings dialog: the interval in days, hours or minutes, the
// autostart entry, the scheduled task and the placement.
#pragma once

#include <windows.h>

INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
