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
