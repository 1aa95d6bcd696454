// Which picture comes next, and its installation.
#pragma once

#include <string>

// Picks Names[index], or with index 0 (when a change is due) a random
// unshown picture or a new cycle; marks it unless keepUnmarked, installs
// it, and then writes the settings file. Immediate effect unless
// keepUnmarked or arg is exactly "W".
// With index 0 a picture that fails is reported, marked, and the next
// candidate tried, each once; when all fail, the file is written and the
// last failure goes on. Names[index] that fails changes nothing, in memory
// or in the file, and its failure goes on.
void ChooseAndInstall(const std::string& arg, int index, bool keepUnmarked);
