// A file or folder as the file system knows it, whatever name led to it: a
// short (8.3) name, a long one, a linked folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <tuple>

namespace file {

// The volume's serial number and the file's index on it.
using FileIdentity = std::tuple<DWORD, DWORD, DWORD>;

// Nothing when the path (for the wide calls: LongPathForm) names nothing
// that can be opened for its attributes.
std::optional<FileIdentity> IdentityOf(const std::wstring& path);

// Both paths name one existing file.
bool NameTheSameFile(const std::wstring& one, const std::wstring& other);

}  // namespace file
