// The run with an argument: one scheduled check, at most one change.
#pragma once

// What the argument -t, the scheduled task's, becomes.
inline constexpr char ScheduledRunArg[] = "T";

#include "core/command_line.h"
#include "core/failure.h"

// How the run was asked for: by the scheduled task (ScheduledRunArg), or
// by the logon and the user, who wait for their turn.
enum class RunStart { Scheduled, Asked };

// One check of the schedule, and at most one change, shown as mode says.
// The scheduled run starts unasked while the user works: it ends at once,
// changing and showing nothing, while another window-less run goes and
// when no change is due; the caller does not start it while the editor
// window is open. Every other window-less run waits for one that goes.
// A picture that cannot be shown is reported through reportAndGoOn and the
// next one tried.
void RunWindowLess(RunStart start, ApplyMode mode, const FailureReport& reportAndGoOn);
