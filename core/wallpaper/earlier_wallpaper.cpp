#include "core/wallpaper/earlier_wallpaper.h"

#include <string>
#include <utility>

#include "core/platform/display_text.h"
#include "core/platform/program_files.h"

void KeepEarlierWallpaper(const RegistryKey& desktop) {
  // Nothing here is reported: the wallpaper change goes on either way, and
  // a value not kept only leaves the uninstaller to set the system's
  // default.
  RegistryKey kept;
  if (kept.Create(HKEY_CURRENT_USER, EarlierWallpaperKey, KEY_QUERY_VALUE | KEY_SET_VALUE) != ERROR_SUCCESS) return;
  if (kept.HasValue(EarlierWallpaperValue)) return;  // kept at an earlier change
  // Read in UTF-16, so that a path in letters outside the code page is
  // kept whole; a desktop without a picture keeps the empty text.
  const std::wstring earlier = desktop.QueryString(L"WallPaper").value_or(std::wstring());
  if (lstrcmpiW(earlier.c_str(), PathText(WallpaperFilePath()).c_str()) == 0) return;
  // The placement first and the wallpaper last: the wallpaper's value is
  // what tells a later change that all is kept. A value the desktop does
  // not have, or not as a string, is kept as the empty text.
  for (const auto& [value, keptAs] : {std::pair{L"WallpaperStyle", EarlierWallpaperStyleValue},
                                      std::pair{L"TileWallpaper", EarlierTileWallpaperValue}})
    kept.SetString(PathText(keptAs).c_str(), desktop.QueryString(value).value_or(std::wstring()));
  kept.SetString(PathText(EarlierWallpaperValue).c_str(), earlier);
}
