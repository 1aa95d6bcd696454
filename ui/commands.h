// The main window's commands: each button, the list's selection and the
// path edit's Enter, handed to the operation it starts.
#pragma once

#include <windows.h>

#include "core/rotation/random_source.h"

// Every WM_COMMAND of the main window but the About command. The next
// picture asked for draws from the window run's source.
void HandleCommand(HWND window, int id, int code, RandomSource& random);
