// The window run.
#pragma once

// Registers the main class "Murivo" (main) or the viewer class "TViewMV";
// true when the system gave the class an atom.
bool RegisterWndClass(bool main);

// Registers the classes and makes the main window, its hidden viewer popup
// and its eleven controls, not yet shown. False after the failure has been
// reported in a box.
bool CreateMainWindow();

// Dispatches the thread's messages until WM_QUIT; returns its exit code.
int RunMessageLoop();

// The window run: the single-instance test, the window made and shown,
// the message loop. Returns the process's exit code.
int RunWindow();
