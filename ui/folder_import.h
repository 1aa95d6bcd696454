// Adding every picture file (JPEG, PNG, GIF, WebP) of a chosen folder tree.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "ui/window_state.h"

// The folder chooser, owned by the main window, then the walk of the
// chosen folder into its list. False when no folder was chosen.
bool BrowseFolder(WindowState& parts);

// Walks the chosen folder (which ends with a backslash) and everything
// below it, adding each file named as a JPEG, PNG, GIF or WebP picture,
// or as one of a format the system's decoders show (PictureNames; bitmaps
// stay out), without a question. A file the ANSI calls
// cannot open (a name outside the code page without a short name, a path
// of MAX_PATH characters or more) is not listed; one box at the end says
// how many were skipped, why, and names the first few.
void ScanFolder(WindowState& parts, const std::wstring& folder);

// The name by which the ANSI calls open an entry that the search found as
// name, with the short (8.3) name shortName, empty when it has none: its
// own name where that survives the ANSI code page, else its short name;
// nothing when neither does.
std::optional<std::string> AnsiNameOf(const std::wstring& name, const std::wstring& shortName);

// A junction, a symbolic link or a mounted volume: another name for a
// folder that may lie above this one. The walk does not go into it.
bool IsFolderAlias(DWORD attributes, DWORD reparseTag);
