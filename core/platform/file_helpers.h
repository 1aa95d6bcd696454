// File tests and whole-file reading and writing. Every failed platform call
// here throws a Failure through ThrowFileError.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// True when a search with the path as pattern finds an entry first that is
// no folder and whose last-write time (local) is a valid MS-DOS date and
// time (1980 to 2107). Wildcards in the path match.
bool FileUsable(const std::string& path);

// The path is too long for the ANSI file calls, which take fewer than
// MAX_PATH (260) characters: they cannot open it, whether it exists or not.
bool PathTooLong(const std::string& path);

// The path (ANSI code page) in the form the wide file calls take at any
// length: made absolute, with the "\\?\" prefix that lifts the path limit.
std::wstring LongPathForm(const std::string& path);
std::wstring LongPathForm(const std::wstring& path);

// FileUsable's answer, also for a path too long for the ANSI calls, which
// the wide calls then look up: whether the file is there at all, though
// the program cannot open it.
bool FileUsableAtAnyLength(const std::string& path);

// True when the path names an existing file (not a folder), whatever its
// date. No wildcards.
bool FileExists(const std::string& path);

// The whole file, read with read access while others may read it too; at
// most `most` bytes of it, from the start, so a file of any size costs no
// more memory than its reader needs. An open that fails for a moment
// (another program's hold, another run's swap: file_retry.h) is made again
// for a short while before its failure is thrown.
std::string ReadWholeFile(const std::string& path, size_t most = SIZE_MAX);

// The same, and nothing when the file is not there.
std::optional<std::string> ReadWholeFileIfPresent(const std::string& path, size_t most = SIZE_MAX);

// The same without a failure and without waiting: nothing when the file
// cannot be opened or read (missing, a folder, or held by another writer).
std::optional<std::string> TryReadWholeFile(const std::string& path, size_t most = SIZE_MAX);

// Whether two files hold the same bytes, compared a slice at a time; false
// when either cannot be read.
bool SameFileContent(const std::string& a, const std::string& b);

// Copies the file to a new one, a slice at a time, and flushes it; false,
// with nothing done, when a file of that name exists. A copy that cannot be
// completed (a full disk) is removed before the failure goes on: a torn
// copy is never left.
bool CopyToNewFile(const std::string& from, const std::string& to);

// Writes the file over in place, created when missing, and flushes it; the
// file keeps its attributes. For what has no whole copy to lose: a missing
// or torn file being written again from a copy beside it.
void WriteFileInPlace(const std::string& path, const std::string& content);

// Removes a file of ours, also when something has made it read-only. The
// result is not looked at: another program's handle may keep it a while.
void RemoveOwnFile(const std::string& path);

// Writes all the bytes to an open file, in slices; a short write is the
// full disk's "Disk full".
void WriteWhole(HANDLE file, const void* data, size_t size);
void WriteWhole(HANDLE file, const std::string& content);

// Writes a file's new content to an open handle.
using ContentWriter = std::function<void(HANDLE file)>;

// Replaces the file's content whole: the new bytes go to "<path>.tmp", are
// flushed, and only then take the file's place with ReplaceFileA, which
// keeps the file's attributes, rights and links (where the system's replace
// refuses for another reason than a holder, a rename over the file takes
// its place in one step); so the old content stays intact until the new
// one is complete. A read-only file is refused with
// "File access denied" and left as it is.
// Where the replace cannot be made (another program holds the file open,
// or the temporary file cannot be created), the file is written in place,
// as long as nobody else holds it open for writing; if the temporary file
// was written, it stays until the file is complete again, since until
// then it is the only whole copy. Others may read the file meanwhile, not
// write it. Every other failure removes the temporary file.
// Creating the temporary file and opening the file for writing are made
// again for a short while when they fail for a moment (file_retry.h).
// cannotOpen, when given, reports a file that can be neither replaced nor
// opened for writing (the system's error code); by default that is the
// file error of the code.
// What the content is decides how much a write costs to keep it whole:
//   Precious, the user's own (the settings file): flushed to the disk
//   before it takes the old file's place, so that not even a power cut
//   right after leaves it torn, and a temporary file that is the only whole
//   copy is kept;
//   Derived, made again from what the user keeps (the wallpaper file, from
//   its picture): swapped in whole, which a killed program or a full disk
//   cannot tear, but not flushed (on a picture of many megabytes the flush
//   costs more than the whole write), and no temporary copy is kept.
enum class Content { Precious, Derived };
void ReplaceFileWith(const std::string& path, const ContentWriter& write,
                     const std::function<void(DWORD code)>& cannotOpen = {}, Content content = Content::Precious);
void ReplaceFileContent(const std::string& path, const std::string& content);

// For content made again from what the user keeps, which is never written
// in place: the new bytes replace the file whole through "<path>.tmp", as
// ReplaceFileWith's first way does. Where that cannot be made, whatever
// stands in the way (another program holds the file open, whatever it
// shares; the file is read-only or a folder; no temporary file can be made
// beside it), they replace `beside` whole in the same way instead, and the
// file keeps its old content. Returns the path that holds the new content.
// Where neither can take it, both stay as they were and cannotOpen reports
// the file (the system's error code); a failed write (a full disk) goes on
// as it is. No temporary file is left either way.
std::string ReplaceWholeOrBeside(const std::string& path, const std::string& beside, const ContentWriter& write,
                                 const std::function<void(DWORD code)>& cannotOpen);

// Creates the file whole (through "<path>.tmp" where it can) unless a file
// of that name exists by then: another writer's file is never replaced.
void CreateFileWithContent(const std::string& path, const std::string& content);
