#include "core/wallpaper/earlier_wallpaper.h"

#include <string>

#include "core/platform/display_text.h"
#include "core/platform/program_files.h"
#include "core/platform/win_handles.h"

namespace {

// The desktop's WallPaper value as stored, in UTF-16, so that a path in
// letters outside the code page comes back whole; empty when there is none.
std::wstring WallpaperSetting(HKEY desktop) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(desktop, L"WallPaper", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || size < sizeof(wchar_t))
    return {};
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(desktop, L"WallPaper", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  text.resize(size / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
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
  const std::wstring earlier = WallpaperSetting(desktop);
  if (lstrcmpiW(earlier.c_str(), PathText(WallpaperFilePath()).c_str()) == 0) return;
  const std::wstring name = PathText(EarlierWallpaperValue);
  RegSetValueExW(kept.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(earlier.c_str()),
                 static_cast<DWORD>((earlier.size() + 1) * sizeof(wchar_t)));
}
