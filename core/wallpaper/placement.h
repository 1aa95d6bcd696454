// How the wallpaper is placed on the screen: the user's choice, its texts
// in the settings dialog and in the settings file, the desktop's registry
// values that ask Windows for it, and where it puts a picture on a screen.
#pragma once

#include <optional>
#include <string>

#include "core/pictures/rows.h"

// In the order of the settings dialog's drop-down list.
enum class Placement { AsWindowsHas, Fill, Fit, Stretch, Centre, Tile, Auto };
inline constexpr int PlacementCount = 7;

// The drop-down list's text of each (Windows-1251): "Как задано в Windows",
// "Заполнение", "По размеру", "Растянуть", "По центру", "Замостить", "Авто".
const char* PlacementLabel(Placement placement);

// The settings file's key and its values, plain ASCII: "Placement=fill".
inline constexpr char PlacementKey[] = "Placement";
// "windows", "fill", "fit", "stretch", "centre", "tile", "auto".
const char* PlacementValue(Placement placement);
// The placement a value names, read as the settings file's values are
// (blanks around it and letter case do not count); any other text, an
// empty one too, is the default, AsWindowsHas.
Placement ParsePlacement(const std::string& value);

// Auto's choice for a picture on a screen: Fill when the picture's shape is
// within 15 % of the screen's, |(w / h) / (W / H) - 1| <= 0.15, reckoned
// exactly in integers; Fit otherwise, so a portrait photo on a wide screen
// shows whole. Fit for a picture or screen without area.
Placement AutoPlacement(PictureSize picture, PictureSize screen);
// The placement itself, Auto's choice for Auto.
Placement ResolvedPlacement(Placement placement, PictureSize picture, PictureSize screen);

// The values of "WallpaperStyle" and "TileWallpaper" under
// HKCU\Control Panel\Desktop (both REG_SZ) that ask Windows for the
// placement, as Microsoft documents them: centre 0/0, tile 0/1, stretch
// 2/0, fit 6/0, fill 10/0 (Auto as what it chooses for the picture).
// Nothing for AsWindowsHas: the system's setting stays as it is.
struct DesktopStyle {
  const char* wallpaperStyle;
  const char* tileWallpaper;
};
std::optional<DesktopStyle> DesktopStyleFor(Placement placement, PictureSize picture, PictureSize screen);

// Where the placement draws the whole picture on a screen whose top left
// is (0, 0): a rectangle that may reach beyond the screen (fill and centre
// crop) or leave room around it (fit and centre show the background there).
// Fill and fit scale by the larger or the smaller of the two ratios, the
// other side rounded to the nearest pixel (at least 1); a centred
// rectangle's odd pixel of room or of crop goes to the right and the
// bottom. Stretch is the whole screen; centre and tile keep the picture's
// own size, tile from the top left, repeated (tiled). Nothing for
// AsWindowsHas, whose result the system decides, or for a picture or
// screen without area.
std::optional<PlacedRect> PlacePicture(Placement placement, PictureSize picture, PictureSize screen);
