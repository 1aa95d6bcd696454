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

DesktopPlan PlanDesktop(Placement placement) {
  DesktopPlan plan;
  plan.placement = placement;
  plan.placedInFile = (placement == Placement::Fit || placement == Placement::Fill || placement == Placement::Auto) &&
                      !DesktopFitsAndFills();
  plan.screen = PrimaryScreenSize();
  // Before Windows 7 a fit or a fill is in the wallpaper file: the desktop
  // only centres it.
  plan.style = plan.placedInFile ? Placement::Centre : placement;
  return plan;
}

void WriteDesktopStyle(const RegistryKey& desktop, const DesktopPlan& plan, PictureSize picture) {
  const std::optional<DesktopStyle> style = DesktopStyleFor(plan.style, picture, plan.screen);
  if (!style) return;
  // The results are deliberately not checked, as the wallpaper's own
  // setting's are not: the picture is applied all the same.
  desktop.SetString("WallpaperStyle", style->wallpaperStyle);
  desktop.SetString("TileWallpaper", style->tileWallpaper);
}
