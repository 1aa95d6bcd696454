// The wallpaper file's rows as a decoder hands them: the picture as it is,
// or placed at the screen's size for a desktop that cannot place it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/platform/program_files.h"
#include "core/pictures/rows.h"
#include "core/wallpaper/placement.h"

// How the file holds the picture: placed (fit, fill, Auto as it chooses)
// on a screen of that size over the background colour, or as decoded.
struct WallpaperLayout {
  bool placed = false;
  Placement placement = Placement::Fit;
  PictureSize screen;
  COLORREF background = 0;
};

// The layout for the chosen placement on this system's primary screen:
// placed where the desktop cannot fit or fill itself (PlacedInFile).
WallpaperLayout WallpaperLayoutFor(Placement placement);

// Writes a picture of that form into the BMP file as the layout has it:
// decode hands the picture's rows, top row first, to the sink it is given
// (any decoder's), and they reach the file as they come, placed through
// PlacedRows where the layout says so.
void WriteWallpaperRows(HANDLE file, const PictureForm& picture, const WallpaperLayout& layout,
                        const std::function<void(RowSink& rows)>& decode);

// A bitmap picture (one CheckBitmapFile passed) written into files.first,
// or where that cannot be replaced into files.second, placed as the
// layout says, for a desktop that cannot place it; the picture's own file
// stays as it is. Returns the file written. "I/O error 13" when the
// system does not load the bitmap, "Cannot create file %s" when nothing
// could be written.
std::string PlaceBitmapAsWallpaper(const std::string& picture, const WallpaperFiles& files,
                                   const WallpaperLayout& layout);
