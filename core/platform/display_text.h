// How texts reach the screen. The program's own texts are Windows-1251
// bytes; paths are in the system's ANSI code page, as the file calls give
// and take them. Both are shown through the wide calls, each converted
// from its own code page, so that the Russian texts read right whatever
// the system's language for non-Unicode programs, and a path still shows
// as the file calls name it. Every text the program shows, its own and
// the paths, is converted here; the windows and boxes that show them are
// made through ui/window_text.h. The file calls' conversions are no part
// of this: the wide file calls take a path's UTF-16 form from PathText
// (core/platform/long_path.cpp), and the folder import turns the names that its
// wide search gives back into the ANSI code page itself, for the list and
// the ANSI file calls (ui/folder_import.cpp).
#pragma once

#include <windows.h>

#include <string>

// The program's own text, Windows-1251 bytes, in UTF-16.
std::wstring ProgramText(const std::string& text);
// A path (or any text the system gave in its ANSI code page) in UTF-16.
std::wstring PathText(const std::string& path);
// A string of the resource table, which holds UTF-16 already; empty when
// there is none of that id.
std::wstring ResourceText(UINT id);
