// Whether a path names a file the program can use: looked up, never
// opened.
#pragma once

#include <string>

namespace file {

// True when a search with the path as pattern finds an entry first that is
// no folder and whose last-write time (local) is a valid MS-DOS date and
// time (1980 to 2107). Wildcards in the path match.
bool Usable(const std::string& path);

// Usable's answer, also for a path too long for the ANSI calls, which the
// wide calls then look up: whether the file is there at all, though the
// program cannot open it.
bool UsableAtAnyLength(const std::string& path);

// True when the path names an existing file (not a folder), whatever its
// date. No wildcards.
bool Exists(const std::string& path);

}  // namespace file
