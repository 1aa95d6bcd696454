// Writing a file where it stands, copying one, removing one of ours. Every
// failed platform call here throws a Failure through ThrowFileError.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/platform/win_handles.h"

namespace file {

// Writes all the bytes to an open file, in slices; a short write is the
// full disk's "Disk full".
void WriteWhole(HANDLE file, const void* data, size_t size);
void WriteWhole(HANDLE file, const std::string& content);

// Writes a file's new content to an open handle.
using ContentWriter = std::function<void(HANDLE file)>;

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

// Writes the content to the open file and closes it; precious content is
// on the disk when this returns. A failed close is a failed write.
void WriteAndClose(FileHandle& file, const ContentWriter& write, Content content);

// Opens the file for writing over it, created when missing, emptied when
// not, made again while the open fails for a moment (file_retry.h); an
// empty handle, with the code in GetLastError(), when it cannot be opened.
// Opening an existing file keeps its attributes, where creating it anew
// would drop them (and fail on a hidden one).
FileHandle OpenInPlace(const std::string& path);

// A create that found the name taken, by a file or by a folder (the
// system's error code).
bool NameTaken(DWORD code);

// Writes the file over in place, created when missing, and flushes it; the
// file keeps its attributes. For what has no whole copy to lose: a missing
// or torn file being written again from a copy beside it.
void WriteInPlace(const std::string& path, const std::string& content);

// Copies the file to a new one, a slice at a time, and flushes it; false,
// with nothing done, when a file of that name exists. A copy that cannot be
// completed (a full disk) is removed before the failure goes on: a torn
// copy is never left.
bool CopyToNew(const std::string& from, const std::string& to);

// Removes a file of ours, also when something has made it read-only. The
// result is not looked at: another program's handle may keep it a while.
void RemoveOwn(const std::string& path);

}  // namespace file
