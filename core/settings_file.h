// "MV.ini" in the program's folder: the interval, the last change, the
// picture list and the shown flags. The reader is positional.
#pragma once

#include <windows.h>

#include <string>

// Creates the file with its default content when missing, reads it into
// the state, and with a non-empty list runs the missing picture sweep.
void LoadSettings();

// Writes the whole file from the state. With ask, only when there are
// unsaved changes and the user answers Yes to the question (owned by owner).
void SaveSettings(HWND owner, bool ask);

// The content is exactly what the writer leaves: "[MV]", the three keys
// with plain decimal numbers, a count up to 1024 (a negative one with no
// entries, as the writer writes it), "[Names]" and "[Were]"
// at their lines, the numbered entries between, CR LF after every line
// (or the default content of a new file).
bool SettingsWrittenWhole(const std::string& content);

// The content ends before its own lines say it should: empty, its last
// line without its line end, the head incomplete, or fewer lines than its
// count asks for.
bool SettingsCutShort(const std::string& content);
