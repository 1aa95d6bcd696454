// The settings file as its writer leaves it, told from a damaged or torn
// one by its content alone: what the recovery keeps and takes back.
#pragma once

#include <string>

// The content is exactly what the writer leaves: "[MV]", the three keys
// with plain decimal numbers, a count up to 1024 (a negative one with no
// entries, as the writer writes it), "[Names]" and "[Were]"
// at their lines, the numbered entries between, then the placement's line
// and the Unicode section where the writer writes them, CR LF after every
// line (or the default content of a new file).
bool SettingsWrittenWhole(const std::string& content);
