// The sweep for pictures whose files are gone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/rotation/session.h"

// Asks the user the question (the program's words and the pictures'
// names), answered Yes (true) or No; each run shows it in its own box.
using MissingPicturesQuestion = std::function<bool(const std::wstring& question)>;

// Lists every entry that names no usable file in one question; on Yes
// removes those pictures from the rotation, on No keeps them and records
// them in the session's keptMissing. Yields the names taken off, in the
// order taken, for the list the user sees to lose them too.
std::vector<std::string> CheckMissingFiles(RotationSession& session, const MissingPicturesQuestion& askToRemove);
