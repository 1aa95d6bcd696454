// What closing the editor does with the list: the question whether to save
// unsaved changes, then, after an install in this run with an interval of
// 0 days, the choice of the next picture, installed without effect.
#pragma once

#include <windows.h>

#include "core/rotation/random_source.h"
#include "ui/window_state.h"

// The list is the main window's parts'; owner owns the question;
// wallpaperApplied tells an install with immediate effect in this run; the
// choice draws from the window run's source.
void SaveAndPrepareNextPicture(WindowState& parts, HWND owner, bool wallpaperApplied, RandomSource& random);
