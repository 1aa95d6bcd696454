#include "support/kept_wallpaper_values.h"

#include <iterator>
#include <utility>

#include "core/wallpaper/earlier_wallpaper.h"

namespace {

constexpr std::pair<const char*, const char*> kValues[] = {
    {kDesktopKey, "WallPaper"},
    {kDesktopKey, "WallpaperStyle"},
    {kDesktopKey, "TileWallpaper"},
    {EarlierWallpaperKey, EarlierWallpaperValue},
    {EarlierWallpaperKey, EarlierWallpaperStyleValue},
    {EarlierWallpaperKey, EarlierTileWallpaperValue},
};

}  // namespace

KeptWallpaperValues::KeptWallpaperValues() {
  for (const auto& [key, name] : kValues) saved_.push_back(ReadUserValue(key, name));
}

KeptWallpaperValues::~KeptWallpaperValues() {
  for (size_t i = 0; i < std::size(kValues); ++i) {
    if (saved_[i])
      WriteUserString(kValues[i].first, kValues[i].second, saved_[i]->bytes.substr(0, saved_[i]->bytes.find('\0')));
    else
      DeleteUserValue(kValues[i].first, kValues[i].second);
  }
}
