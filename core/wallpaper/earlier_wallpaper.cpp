#include "core/wallpaper/earlier_wallpaper.h"

#include <string>

#include "core/platform/display_text.h"
#include "core/platform/path_helpers.h"
#include "core/platform/win_handles.h"

namespace {

// A desktop value as stored, in UTF-16, so that a path in letters outside
// the code page comes back whole; a number stored as one in decimal; empty
// when there is none.
std::wstring DesktopSetting(HKEY desktop, const wchar_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(desktop, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD number = 0;
    if (RegQueryValueExW(desktop, name, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS)
      return {};
    return std::to_wstring(number);
  }
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size < sizeof(wchar_t)) return {};
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(desktop, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
    return {};
  text.resize(size / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

void KeepText(HKEY kept, const char* name, const std::wstring& text) {
  const std::wstring wideName = PathText(name);
  RegSetValueExW(kept, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

void KeepEarlierWallpaper(HKEY desktop) {
  // Nothing here is reported: the wallpaper change goes on either way, and
  // a value not kept only leaves the uninstaller to set the system's
  // default.
  HKEY created = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, EarlierWallpaperKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      nullptr, &created, nullptr) != ERROR_SUCCESS)
    return;
  RegKey kept;
  kept.Adopt(created);
  if (RegQueryValueExA(kept.Get(), EarlierWallpaperValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
    return;  // kept at an earlier change
  const std::wstring earlier = DesktopSetting(desktop, L"WallPaper");
  if (lstrcmpiW(earlier.c_str(), PathText(WallpaperFilePath()).c_str()) == 0) return;
  // The placement first and the wallpaper last: the wallpaper's value is
  // what tells a later change that all is kept.
  KeepText(kept.Get(), EarlierWallpaperStyleValue, DesktopSetting(desktop, L"WallpaperStyle"));
  KeepText(kept.Get(), EarlierTileWallpaperValue, DesktopSetting(desktop, L"TileWallpaper"));
  KeepText(kept.Get(), EarlierWallpaperValue, earlier);
}
