// The change a next-picture command asks of the open editor.
#pragma once

#include "core/rotation/random_source.h"
#include "ui/window_state.h"

// Chooses and installs the next picture as the logon run chooses a due
// one, over the list as the settings file holds it, and records it there
// as today's change: the editor's own edits are not the command's to
// save. The change is then the editor's list's too: its flags and its day,
// and the pictures the user took off at the question whether a picture
// that cannot be shown leaves the list, each found by its path; edits not
// saved stay unsaved. Where there is no settings file, the change is made
// in the editor's own list.
void MakeNextPictureChange(WindowState& parts, RandomSource& random);
