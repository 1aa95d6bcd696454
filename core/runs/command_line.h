// The one command-line argument the program takes.
#pragma once

#include <string>

// The first argument after the program name, split as the platform's C
// runtime splits a command line: blanks separate, double quotes group and
// are removed, backslashes escape a quote only when they precede one.
// Empty when there is none; an empty quoted pair gives an empty argument.
std::string FirstArgument(const std::string& commandLine);

// Two characters or more: the first is dropped and a following a to z is
// raised, so "-w", "/w" and "-W" all become "W". One character stays.
std::string NormalizeCommandArg(const std::string& argument);

// The normalised argument asks for the next picture now: -next or /next,
// in any letter case.
bool IsNextPictureArg(const std::string& normalized);

// When a change of the wallpaper shows: at once, or at the next logon,
// when the system reads the setting written.
enum class ApplyMode { AtNextLogon, Now };

// What a normalised argument asks: "W" (the logon's -w) is for the next
// logon, where the system shows the setting itself; every other applies
// now.
ApplyMode ApplyModeOf(const std::string& normalArg);
