// The run with an argument: one scheduled check, at most one change.
#pragma once

// What the argument -t, the scheduled task's, becomes.
inline constexpr char ScheduledRunArg[] = "T";

// The scheduled run (ScheduledRunArg) starts unasked while the user works:
// it ends at once, changing and showing nothing, while the editor window
// is open or another window-less run goes, and when no change is due. Every
// other window-less run waits for one that goes.
void RunWindowLess();
