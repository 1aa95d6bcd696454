#include "support/desktop_values.h"

#include <windows.h>

#include <iterator>

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr const char* kNames[] = {"WallPaper", "WallpaperStyle", "TileWallpaper"};

void SetDesktopString(const char* name, const std::optional<std::string>& value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  if (value)
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                   static_cast<DWORD>(value->size() + 1));
  else
    RegDeleteValueA(key, name);
  RegCloseKey(key);
}

}  // namespace

std::optional<std::string> DesktopString(const std::string& name) {
  char data[1024] = {};
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::string(data);
}

DesktopValuesKept::DesktopValuesKept() {
  for (const char* name : kNames) saved_.push_back(DesktopString(name));
}

DesktopValuesKept::~DesktopValuesKept() {
  for (size_t i = 0; i < std::size(kNames); ++i) SetDesktopString(kNames[i], saved_[i]);
}
