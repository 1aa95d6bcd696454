#include "core/wallpaper/desktop_placement.h"

#include <cstdint>
#include <optional>

#include "core/platform/monitors.h"
#include "core/platform/windows_version.h"

PictureSize PrimaryScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

COLORREF DesktopBackground() { return GetSysColor(COLOR_BACKGROUND); }

bool DesktopFitsAndFills() { return WindowsAtLeast(6, 1); }

bool DesktopSpansMonitors() { return WindowsAtLeast(6, 2); }

PictureSize LargestMonitorSize() {
  PictureSize largest;
  for (const MonitorArea& monitor : SystemMonitorAreas()) {
    const PictureSize size = {monitor.area.right - monitor.area.left, monitor.area.bottom - monitor.area.top};
    if (int64_t{size.width} * size.height > int64_t{largest.width} * largest.height) largest = size;
  }
  return largest.width > 0 ? largest : PrimaryScreenSize();
}

bool PlacementScales(Placement placement) {
  return placement == Placement::Fill || placement == Placement::Fit || placement == Placement::Stretch ||
         placement == Placement::Auto;
}

DesktopPlan PlanDesktop(Placement placement) {
  DesktopPlan plan;
  plan.placement = placement;
  plan.style = placement;
  if (!PlacementScales(placement)) return plan;
  plan.placedInFile = true;
  plan.screen = LargestMonitorSize();
  // Before Windows 7 the desktop only centres, tiles and stretches: a fit
  // or a fill is centred, already at the screen's size.
  if (placement != Placement::Stretch && !DesktopFitsAndFills()) plan.style = Placement::Centre;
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
