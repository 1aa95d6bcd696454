#include "ui/about_dialog.h"

// Stand-in until the dialog is built.
INT_PTR CALLBACK AboutDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
