// What the editor hands in when it chooses the next picture itself (the
// next-picture command, the choice at closing): a picture that cannot be
// shown is named, and the user asked whether it leaves the list.
#pragma once

#include <windows.h>

#include "core/platform/failure.h"

// The report and question in a box owned by owner (ui/editor_choice.h has
// the list box follow the user's Yes).
PictureFailureReport EditorPictureFailureReport(HWND owner);
