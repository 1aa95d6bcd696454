#include "ui/settings_dialog.h"

// Stand-in until the dialog is built.
INT_PTR CALLBACK SettingsDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
