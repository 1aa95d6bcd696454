// The window run.
#pragma once

// Returns the process's exit code.
int RunWindow();
