// The settings dialog: the interval in days, the autostart entry and the
// scheduled task.
#pragma once

#include <windows.h>

INT_PTR CALLBACK SettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
