// Which picture comes next, and its installation.
#pragma once

#include <string>

// Picks Names[index], or with index 0 (when a change is due) a random
// unshown picture or a new cycle; marks it unless keepUnmarked, writes the
// settings file and installs it. Immediate effect unless keepUnmarked or
// arg is exactly "W".
void ChooseAndInstall(const std::string& arg, int index, bool keepUnmarked);
