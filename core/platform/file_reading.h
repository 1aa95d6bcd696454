// Reading a file whole. Every failed platform call here throws a Failure
// through ThrowFileError, unless the function says it gives nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/win_handles.h"

namespace file {

// The whole file, read with read access while others may read it too; at
// most `most` bytes of it, from the start, so a file of any size costs no
// more memory than its reader needs. An open that fails for a moment
// (another program's hold, another run's swap: file_retry.h) is made again
// for a short while before its failure is thrown.
std::string ReadWhole(const std::string& path, size_t most = SIZE_MAX);

// The same, and nothing when the file is not there.
std::optional<std::string> ReadWholeIfPresent(const std::string& path, size_t most = SIZE_MAX);

// The same without a failure and without waiting: nothing when the file
// cannot be opened or read (missing, a folder, or held by another writer).
std::optional<std::string> TryReadWhole(const std::string& path, size_t most = SIZE_MAX);

// Whether two files hold the same bytes, compared a slice at a time; false
// when either cannot be read.
bool SameContent(const std::string& a, const std::string& b);

// Whether an open that fails for a moment (file_retry.h) is made again
// before its failure stands: where the failure is reported, not where the
// caller goes on without the file.
enum class Wait { No, WhilePassing };

// The file opened for reading, shared with other readers; an empty handle,
// with the code in GetLastError(), when it cannot be opened.
FileHandle OpenForReading(const std::string& path, Wait wait);

// Reads on until content holds `most` bytes or the file ends; false on a
// failed read.
bool ReadUpTo(HANDLE file, size_t most, std::string& content);

}  // namespace file
