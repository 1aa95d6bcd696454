#include "core/wallpaper/composed_wallpaper.h"

#include "core/wallpaper/composed_file.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/wallpaper/wallpaper_setting.h"

ComposedInstall InstallComposedWallpaper(const std::vector<MonitorArea>& monitors, const MonitorPictures& pictures,
                                         const WallpaperFiles& files, bool broadcast, Placement placement) {
  // The layout is the one of this moment, asked by the caller for this
  // change: a file composed for other monitors is composed again.
  const bool spans = DesktopSpansMonitors();
  const ComposedInstall composed =
      ComposeWallpaperFile(monitors, pictures, files, placement,
                           spans ? ComposedSpread::Spanned : ComposedSpread::TiledFromPrimary, DesktopBackground());
  if (composed.file.empty()) return composed;
  NameAsWallpaper(composed.file, files, broadcast, [&](const RegistryKey& desktop) {
    // The span style shows the file over the virtual screen from its top
    // left; before it, the tiling from the primary's top left shows each
    // monitor its rectangle of the file. The results are deliberately not
    // checked, as the wallpaper's own setting's are not.
    desktop.SetString("WallpaperStyle", spans ? "22" : "0");
    desktop.SetString("TileWallpaper", spans ? "0" : "1");
  });
  return composed;
}
