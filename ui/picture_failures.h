// What the editor hands in when it chooses the next picture itself (the
// next-picture command, the choice at closing): a picture that cannot be
// shown is named, and the user asked whether it leaves the list.
#pragma once

#include <windows.h>

#include "core/platform/failure.h"

// The report and question in a box owned by owner; on Yes the picture's
// row leaves the list box too, so that the list shown is the list saved.
PictureFailureReport EditorPictureFailureReport(HWND owner);
