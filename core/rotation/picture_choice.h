// Which picture comes next, and its installation.
#pragma once

#include <cstddef>
#include <optional>

#include "core/runs/command_line.h"
#include "core/platform/failure.h"
#include "core/rotation/random_source.h"
#include "core/rotation/session.h"

// Picks, in the session's rotation, the chosen picture (its position,
// counted from 0, below MaxPictures), or with none chosen (when a change is
// due) a random unshown picture or a new cycle; marks it unless
// keepUnmarked, installs it, and then writes the session's settings file.
// The change shows as mode says; with keepUnmarked (a choice made for the
// next run) at the next logon. With none chosen a picture that fails on its
// own account (it cannot be shown) is reported through reportAndGoOn,
// marked (or taken off the list when reportAndGoOn says so), and the next
// candidate tried, each once; one that fails for another reason (the
// wallpaper file cannot be written) stays unmarked. A picture the session
// records as kept after the question about missing files is marked and
// passed over without a report. A change is recorded
// (the flags, the day of the last change) once a picture is installed, or
// when every candidate failed on its own account; when a failure of
// another kind kept it from being made, the flags and the day are as they
// were but for the pictures that cannot be shown, the file is written only
// for those, and the last failure goes on. A chosen picture that fails changes nothing, in memory or in
// the file, and its failure goes on. The random choices draw from the
// run's source. Where the user asked for a picture on each monitor and the
// desktop has more than one at this moment, the change shows one on each
// (InstallComposedChange), by the same rules. True when a picture was
// installed with immediate effect.
bool ChooseAndInstall(RotationSession& session, ApplyMode mode, std::optional<size_t> chosen, bool keepUnmarked,
                      const PictureFailureReport& reportAndGoOn, RandomSource& random);
