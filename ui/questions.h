// The questions the core asks the user, as the runs show them: in boxes
// of the program's own.
#pragma once

#include <windows.h>

#include <string>

#include "core/rotation/nothing_shown.h"

// The missing pictures question in a warning box with Yes and No, without
// owner (the list box is not shown yet in the window run, and the
// window-less run has no window); true for Yes.
bool AskToRemoveMissingPictures(const std::wstring& question);

// The next picture asked for showed nothing: one box that says why and
// what to do, owned by owner (none in the window-less run, where the box
// is task-modal).
void ReportNothingShown(HWND owner, NothingShown why);
