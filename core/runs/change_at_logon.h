// The wallpaper's change turned on, as the setup program asks for it: the
// autostart entry and, where the system has a Task Scheduler 2.0, the
// scheduled task, each as the settings dialog's checked box sets it.
#pragma once

#include <string>

// The argument that asks for it: -autostart (also /autostart), in any
// letter case, normalised as every argument is.
bool IsChangeAtLogonArg(const std::string& normalized);

// Writes the autostart entry and registers this copy's task. A scheduler
// that cannot be reached or refuses is passed over without a word: the
// autostart entry changes the wallpaper without it, and the settings
// dialog shows the task's box cleared.
void TurnOnChangeAtLogon();
