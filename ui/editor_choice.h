// The editor's own choice and install of a picture: the install command,
// the next-picture command and the choice at closing.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

#include "core/rotation/picture_choice.h"
#include "ui/window_state.h"

// ChooseAndInstall on the parts' session, a picture that cannot be shown
// named in a box owned by owner with the question whether it leaves the
// list; the rows of the pictures the user takes off leave the list box
// too, also when the choice fails, so that the list shown is the list
// saved.
bool EditorChooseAndInstall(WindowState& parts, HWND owner, ApplyMode mode, std::optional<size_t> chosen,
                            bool keepUnmarked, RandomSource& random);
