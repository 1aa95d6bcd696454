// The long-path form: a path of any length for the wide file calls, where
// the ANSI calls stop short of MAX_PATH. Paths are Windows paths in the
// ANSI code page with the backslash as separator.
#pragma once

#include <string>

namespace path {

// The path is too long for the ANSI file calls, which take fewer than
// MAX_PATH (260) characters: they cannot open it, whether it exists or not.
bool TooLong(const std::string& path);

// The path (ANSI code page) in the form the wide file calls take at any
// length: made absolute, with the "\\?\" prefix that lifts the path limit.
std::wstring LongForm(const std::string& path);
std::wstring LongForm(const std::wstring& path);

}  // namespace path
