// The run with an argument: one scheduled check, at most one change.
#pragma once

#include "core/runs/command_line.h"
#include "core/platform/failure.h"
#include "core/rotation/missing_files.h"
#include "core/rotation/nothing_shown.h"
#include "core/rotation/random_source.h"

// What the argument -t, the scheduled task's, becomes.
inline constexpr char ScheduledRunArg[] = "T";

// How the run was asked for: by the scheduled task (ScheduledRunArg), by
// the next-picture command (a change made now, due or not), or by the
// logon and the user; all but the scheduled run wait for their turn.
enum class RunStart { Scheduled, NextPicture, Asked };

// What the run hands in for what the user must see.
struct RunPrompts {
  // A picture that cannot be shown is reported (and on the user's word
  // taken off the list), and the next one tried.
  PictureFailureReport reportAndGoOn;
  // The pictures whose files are gone: taken off the list on Yes.
  MissingPicturesQuestion askToRemoveMissing;
  // The next picture asked for showed nothing: why, and what to do.
  NothingShownReport reportNothingShown;
};

// One check of the schedule, and at most one change, shown as mode says.
// The scheduled run starts unasked while the user works: it ends at once,
// changing and showing nothing, while another window-less run goes and
// when no change is due; the caller does not start it while the editor
// window is open. Every other window-less run waits for one that goes.
// Its choice draws from the run's source.
void RunWindowLess(RunStart start, ApplyMode mode, const RunPrompts& prompts, RandomSource& random);
