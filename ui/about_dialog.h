// The About box.
#pragma once

#include <windows.h>

#include <string>

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the two link buttons hand to the shell's open action.
std::string AboutWebTarget();
std::string AboutMailTarget();
