// A change that shows a picture of its own on each monitor of the desktop.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/monitors.h"
#include "core/rotation/random_source.h"
#include "core/rotation/session.h"

// The monitors a change shows its pictures on, asked of the system at this
// moment: where the user asked for a picture on each monitor and the
// desktop has more than one; none otherwise, and the change shows one
// picture across the desktop.
std::vector<MonitorArea> MonitorsOfChange(const RotationSession& session);

// One unshown picture for each monitor, drawn as a single change draws its
// one (TakeNextPicture), none twice, each counted as shown unless
// keepUnmarked; with chosen (a position among the pictures held), that
// picture on the primary monitor and drawn ones on the others. The
// pictures are composed into one wallpaper file and installed, applied at
// once with broadcast. A list shorter than the monitors shows this
// change's pictures again, in their order, on the monitors left over.
//
// A drawn picture that cannot be shown is reported through reportAndGoOn,
// marked (or taken off the list on the user's word) and the next unshown
// picture takes its monitor; one the session kept after the question about
// missing files is marked and passed over without a report. A change is
// recorded (the flags, the day) once a picture is installed, or when every
// candidate failed on its own account. A failure of another kind (the
// wallpaper file cannot be written), and the chosen picture's own failure,
// install nothing and go on: the flags and the day are as they were but
// for the pictures that cannot be shown, and the file is written only for
// those. True when the wallpaper was installed with immediate effect.
bool InstallComposedChange(RotationSession& session, const std::vector<MonitorArea>& monitors, bool broadcast,
                           std::optional<size_t> chosen, bool keepUnmarked, const PictureFailureReport& reportAndGoOn,
                           RandomSource& random);
