// Where a module of this process was loaded from: a platform call beneath
// the seam and the failure report, which both ask it.
#pragma once

#include <windows.h>

#include <string>

// The full path of a module of this process; null: the executable.
std::string ModulePath(HMODULE module);
