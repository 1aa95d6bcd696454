// The window run.
#pragma once

// Registers the main class "Murivo" (main) or the viewer class "TViewMV";
// true when the system gave the class an atom.
bool RegisterWndClass(bool main);

// Returns the process's exit code.
int RunWindow();
