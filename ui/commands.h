// The main window's commands: each button, the list's selection and the
// path edit's Enter, handed to the operation it starts.
#pragma once

#include <windows.h>

#include "core/rotation/random_source.h"
#include "ui/window_state.h"

// Every WM_COMMAND of the main window but the About command, on the
// window's parts. The next picture asked for draws from the window run's
// source.
void HandleCommand(WindowState& parts, int id, int code, RandomSource& random);
