// The questions the core asks the user, as the runs show them: in boxes
// of the program's own.
#pragma once

#include <string>

// The missing pictures question in a warning box with Yes and No, without
// owner (the list box is not shown yet in the window run, and the
// window-less run has no window); true for Yes.
bool AskToRemoveMissingPictures(const std::wstring& question);
