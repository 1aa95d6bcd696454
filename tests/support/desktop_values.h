// The desktop's values that a wallpaper's installation writes under
// HKEY_CURRENT_USER\Control Panel\Desktop, for a test of the core that
// installs one in its own process: read, and kept and put back as the
// user's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The REG_SZ value's text; nothing where it is missing or of another type.
std::optional<std::string> DesktopString(const std::string& name);

// For its life: "WallPaper", "WallpaperStyle" and "TileWallpaper" as they
// were before it, put back (or removed) when it ends.
class DesktopValuesKept {
 public:
  DesktopValuesKept();
  ~DesktopValuesKept();
  DesktopValuesKept(const DesktopValuesKept&) = delete;
  DesktopValuesKept& operator=(const DesktopValuesKept&) = delete;

 private:
  std::vector<std::optional<std::string>> saved_;
};
