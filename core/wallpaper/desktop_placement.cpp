#include "core/wallpaper/desktop_placement.h"

#include <optional>

PictureSize PrimaryScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

COLORREF DesktopBackground() { return GetSysColor(COLOR_BACKGROUND); }

bool DesktopFitsAndFills() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  // A system that does not say is taken as a recent one, which places
  // the picture itself.
  if (!GetVersionExA(&version)) return true;
  return version.dwMajorVersion > 6 || (version.dwMajorVersion == 6 && version.dwMinorVersion >= 1);
}

bool PlacedInFile(Placement placement) {
  return (placement == Placement::Fit || placement == Placement::Fill || placement == Placement::Auto) &&
         !DesktopFitsAndFills();
}

void WriteDesktopStyle(const RegistryKey& desktop, Placement placement, PictureSize picture) {
  // Before Windows 7 a fit or a fill is in the wallpaper file: the desktop
  // only centres it.
  const std::optional<DesktopStyle> style =
      PlacedInFile(placement) ? DesktopStyleFor(Placement::Centre, picture, PrimaryScreenSize())
                              : DesktopStyleFor(placement, picture, PrimaryScreenSize());
  if (!style) return;
  // The results are deliberately not checked, as the wallpaper's own
  // setting's are not: the picture is applied all the same.
  desktop.SetString("WallpaperStyle", style->wallpaperStyle);
  desktop.SetString("TileWallpaper", style->tileWallpaper);
}
