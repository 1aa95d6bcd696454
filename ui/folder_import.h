// Adding every JPEG file of a chosen folder tree.
#pragma once

#include <windows.h>

#include <string>

// The folder chooser, then the walk of the chosen folder. False when no
// folder was chosen.
bool BrowseFolder();

// Walks folder (which ends with a backslash) and everything below it,
// adding each JPEG-named file without a question.
void ScanFolder(const std::string& folder);

// A junction, a symbolic link or a mounted volume: another name for a
// folder that may lie above this one. The walk does not go into it.
bool IsFolderAlias(DWORD attributes, DWORD reparseTag);
