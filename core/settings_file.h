// "MV.ini" in the program's folder: the interval, the last change, the
// picture list and the shown flags. The reader is positional.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// What a new settings file holds: seven lines, "SelDir=" only ever here.
inline constexpr char DefaultSettingsContent[] =
    "[MV]\r\n"
    "Frequence=1\r\n"
    "Count=0\r\n"
    "LastChange=0\r\n"
    "SelDir=\r\n"
    "[Names]\r\n"
    "[Were]\r\n";

// Creates the file with its default content when missing, reads it into
// the state, and with a non-empty list runs the missing picture sweep.
void LoadSettings();

// The file as it is into the values, the list and the flags; with
// fillList the names go into the list box too. Nothing is made, mended or
// swept, and ChangeDue is left alone.
void ReadSettingsAsSaved(bool fillList);

// Writes the whole file from the state. With ask, only when there are
// unsaved changes and the user answers Yes to the question (owned by owner).
void SaveSettings(HWND owner, bool ask);

// The file's lines as the reader takes them: each ends at LF, and the CRs
// before it are not part of it (an editor that turns CR LF into CR CR LF
// changes nothing). At most `most` of them, from the first.
std::vector<std::string> SettingsLines(const std::string& content, size_t most = SIZE_MAX);
