// File calls that fail only for a moment: while another program holds the
// file, or another run of the program swaps it, a call is made again for a
// short while before its failure is reported.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/platform/win_handles.h"

// How long a call that fails for a moment is made again before its failure
// stands: longer than any swap or save of the program takes, short enough
// that a file held for good is reported at once to the user's eye.
inline constexpr DWORD PassingFailureWaitMs = 2000;

// Whether the failure (the system's error code) of a call on the file at
// path is one that passes: another program holds the file and shares less
// than the call asks (a sharing or lock violation); the file is removed
// but not yet gone, so that even its attributes are denied (Windows'
// pending delete, which the call reports as access denied); or the file is
// missing while its staged copy "<path>.tmp" stands beside it, between the
// two renames of another run's replace (Wine's replace) or before the
// rename that makes a new file.
bool PassingFileFailure(const std::string& path, DWORD code);

// Makes the call, and again every few milliseconds while it fails in a way
// that passes, for up to PassingFailureWaitMs; true when it succeeded. The
// call reports a failure by false with the code in GetLastError(), which
// holds the last failure's code again when this returns false.
bool RetryWhilePassing(const std::string& path, const std::function<bool()>& call);

// The file opened by the call, made again as RetryWhilePassing makes it;
// an empty handle, with the code in GetLastError(), when it fails.
FileHandle OpenWhilePassing(const std::string& path, const std::function<HANDLE()>& open);
