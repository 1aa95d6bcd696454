// The wallpaper file made of a picture of any format: its decoder's rows
// written as they come into a BMP file, the picture as it is or placed at
// the screen's size for a desktop that cannot place it.
#pragma once

#include <windows.h>

#include <string>

#include "core/pictures/format.h"
#include "core/pictures/rows.h"
#include "core/platform/file_writing.h"
#include "core/platform/program_files.h"
#include "core/wallpaper/placement.h"

// How the file holds the picture: placed (fit, fill, Auto as it chooses)
// on a screen of that size over the background colour, or as decoded.
struct WallpaperLayout {
  bool placed = false;
  Placement placement = Placement::Fit;
  PictureSize screen;
  COLORREF background = 0;
};

// Decodes the picture at path, of format (as FormatToDecode tells it),
// straight into files.first, or where that cannot be replaced (another
// program holds it open) into files.second, so that the file the desktop
// names is always a whole picture. Returns the file written. Nothing shows
// the picture at its own size, so it is never held whole where its format
// streams (but for a photo turned by 90 degrees, which the decoder holds to
// turn, an interlaced PNG, a GIF or a WebP picture, held once within the
// decode's bound, and a bitmap, which the system's loader reads whole):
// each row goes to the file as it is decoded. A picture that cannot be
// read, or fails at the start of its decode, fails before the file is
// touched. screenDepth decides a JPEG file's form (a palette screen's gets
// the quantiser's palette); every other picture is written in 24 bits at
// every depth, and a palette screen's system maps it to its colours when it
// shows the wallpaper, as it does with any true-colour bitmap.
// Transparency is laid over background (a COLORREF). The layout places it
// at the screen's size where it says so (24 bits); size, where given, gets
// the picture's own size. Failures: the decoder's ("Cannot open file %s",
// "JPEG error #%d", "PNG error: %s", "GIF error: %s", "WebP error: %s",
// "Picture error: unknown format", a bitmap's "I/O error 13"), "Cannot
// create file %s".
std::string ConvertPictureToWallpaper(const std::string& path, PictureFormat format, const WallpaperFiles& files,
                                      int screenDepth, COLORREF background, const WallpaperLayout& layout = {},
                                      PictureSize* size = nullptr);

// Writes the wallpaper file through write, whole before it is named:
// files.first, or where that cannot be replaced (another program holds it
// open) files.second (files.second empty: files.first, written in place
// where it cannot be replaced). write may be called a second time, for the
// file beside, where the first cannot be swapped in after all. Returns the
// file written. "Cannot create file %s" where neither can be made; every
// failure that leaves names the writing of the wallpaper as what the
// program was doing.
std::string WriteWallpaperFile(const WallpaperFiles& files, const file::ContentWriter& write);
