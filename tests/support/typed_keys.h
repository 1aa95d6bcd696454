// Keys typed into the program's path edit as a user types them, through
// the X server.
#pragma once

#include <string>

#include "support/murivo_driver.h"

// Types the text (ANSI code page 1251) into the path edit, which has the
// focus, and waits until the edit shows it all; false when it does not.
bool TypeInto(WindowRun& run, const std::string& text);
