// The main window's commands: each button, the list's selection and the
// path edit's Enter, handed to the operation it starts.
#pragma once

#include <windows.h>

// Every WM_COMMAND of the main window but the About command.
void HandleCommand(HWND window, int id, int code);
