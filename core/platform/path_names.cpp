#include "core/platform/path_names.h"

#include "core/platform/plain_text.h"

namespace path {

bool IsJpegName(const std::string& path) {
  // The names users' pictures carry, from cameras, browsers and old
  // programs alike; a name ending in "jpg" counts with or without its dot,
  // so that every entry of an existing list keeps being shown.
  const std::string lowered = text::LowerAscii(OpenedName(path));
  for (const char* tail : {"jpg", ".jpeg", ".jpe", ".jfif"})
    if (lowered.ends_with(tail)) return true;
  return false;
}

std::string OpenedName(const std::string& path) {
  const size_t end = path.find_last_not_of(". ");
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// \\.\ or \\?\ (either slash) opens the path after it as the system's
// object manager names it: a drive ("C:\") or a share ("UNC\") is a file
// path still, anything else a device.
bool InDeviceNamespace(const std::string& path) {
  if (path.size() < 4 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || (path[2] != '.' && path[2] != '?') ||
      !IsSeparator(path[3]))
    return false;
  const std::string rest = text::LowerAscii(path.substr(4));
  const bool drive = rest.size() >= 2 && rest[0] >= 'a' && rest[0] <= 'z' && rest[1] == ':' &&
                     rest.size() >= 3 &&
                     IsSeparator(rest[2]);  // \\.\C: alone is the volume
  const bool share = rest.size() >= 4 && rest.compare(0, 3, "unc") == 0 && IsSeparator(rest[3]);
  return !drive && !share;
}

}  // namespace

bool IsDeviceName(const std::string& path) {
  if (InDeviceNamespace(path)) return true;
  std::string name = OpenedName(path);
  const size_t separator = name.find_last_of("\\/");
  if (separator != std::string::npos) name.erase(0, separator + 1);
  else if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);  // "C:nul" is on a drive
  // What comes after the first dot or colon is no part of a device's name,
  // nor are the blanks before it.
  name = text::LowerAscii(name.substr(0, name.find_first_of(".:")));
  name.erase(name.find_last_not_of(' ') + 1);
  for (const char* device : {"con", "prn", "aux", "nul"})
    if (name == device) return true;
  return name.size() == 4 && (name.compare(0, 3, "com") == 0 || name.compare(0, 3, "lpt") == 0) &&
         name[3] >= '1' && name[3] <= '9';
}

}  // namespace path
