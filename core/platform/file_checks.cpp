#include "core/platform/file_checks.h"

#include <windows.h>

#include "core/platform/long_path.h"
#include "core/platform/win_handles.h"

namespace {
// Not a folder, and last written on a date MS-DOS can hold (1980 to 2107).
bool UsableEntry(DWORD attributes, const FILETIME& written) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  FILETIME local;
  WORD dosDate, dosTime;
  return FileTimeToLocalFileTime(&written, &local) && FileTimeToDosDateTime(&local, &dosDate, &dosTime);
}
}  // namespace

namespace file {

bool UsableAtAnyLength(const std::string& path) {
  if (!path::TooLong(path)) return Usable(path);
  WIN32_FILE_ATTRIBUTE_DATA entry;
  return GetFileAttributesExW(path::LongForm(path).c_str(), GetFileExInfoStandard, &entry) &&
         UsableEntry(entry.dwFileAttributes, entry.ftLastWriteTime);
}

bool Usable(const std::string& path) {
  DWORD attributes = 0;
  FILETIME written = {};
  // A path with no wildcard (the system's search reads < > and " as such
  // too) can only find its own entry, which one look-up gives as well: a
  // search makes Wine read the whole folder, and a list of 1024 pictures in
  // one folder is then checked in time linear in its length.
  if (path.find_first_of("*?<>\"") == std::string::npos) {
    WIN32_FILE_ATTRIBUTE_DATA entry;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &entry)) return false;
    attributes = entry.dwFileAttributes;
    written = entry.ftLastWriteTime;
  } else {
    WIN32_FIND_DATAA found;
    FindHandle search(FindFirstFileA(path.c_str(), &found));
    if (!search) return false;
    attributes = found.dwFileAttributes;
    written = found.ftLastWriteTime;
  }
  return UsableEntry(attributes, written);
}

bool Exists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace file
