// File tests and whole-file reading and writing. Every failed platform call
// here throws a Failure through ThrowFileError.
#pragma once

#include <windows.h>

#include <string>

// True when a search with the path as pattern finds an entry first that is
// no folder and whose last-write time (local) is a valid MS-DOS date and
// time (1980 to 2107). Wildcards in the path match.
bool FileUsable(const std::string& path);

// True when the path names an existing file (not a folder), whatever its
// date. No wildcards.
bool FileExists(const std::string& path);

// The whole file, read with read access while others may read it too.
std::string ReadWholeFile(const std::string& path);

// Writes all the bytes to an open file, in slices; a short write is the
// full disk's "Disk full".
void WriteWhole(HANDLE file, const std::string& content);

// Replaces the file's content whole: the new bytes go to a temporary file
// beside it, are flushed, and only then take the file's place, so the old
// content stays intact until the new one is complete. A file that another
// program holds open, sharing write access, is written in place instead.
// Others may read the file meanwhile, not write it. On failure no
// temporary file is left, unless it holds the only complete copy.
void ReplaceFileContent(const std::string& path, const std::string& content);
