#include "core/platform/long_path.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/display_text.h"

namespace path {

bool TooLong(const std::string& path) {
  // The limit counts the characters the ANSI calls turn the path into.
  return PathText(path).size() >= MAX_PATH;
}

std::wstring LongForm(const std::string& path) { return LongForm(PathText(path)); }

std::wstring LongForm(const std::wstring& path) {
  if (path.empty() || path.starts_with(L"\\\\?\\")) return path;
  // The prefix turns off the system's own tidying of the path ("..",
  // separators, a relative start): done here first.
  std::wstring full(std::max<size_t>(path.size() + MAX_PATH, 1), L'\0');
  DWORD got = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (got >= full.size()) {
    full.resize(got + 1);
    got = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (got == 0 || got >= full.size()) return path;
  full.resize(got);
  // A device (\\.\con) or a path in the long form already.
  if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

}  // namespace path
