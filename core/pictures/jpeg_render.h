// The program's JPEG decoder entries: a picture made the wallpaper file,
// and a picture rendered for the screen.
#pragma once

#include <string>

#include "core/platform/program_files.h"
#include "core/wallpaper/placed_wallpaper.h"
#include "core/wallpaper/placement.h"

class Bitmap;

// Decodes the JPEG file at picture at its own size straight into
// files.first, or where that cannot be replaced (another program holds it
// open), into files.second, so that the file the desktop names is always a
// whole picture. screenDepth (bits per pixel of the screen) decides the
// file's form: a palette screen's gets the quantiser's palette. The layout
// places it at the screen's size where it says so (24 bits). Returns the
// file written, and in size, where given, the picture's own size.
// Failures: "Cannot open file %s", "JPEG error #%d" (libjpeg's message
// code), "Cannot create file %s".
std::string ConvertJpegToWallpaper(const std::string& picture, const WallpaperFiles& files, int screenDepth,
                                   const WallpaperLayout& layout = {}, PictureSize* size = nullptr);

// Decodes the JPEG file at picture into image, stretched to exactly width
// x height pixels, the aspect ratio not kept, in the form a screen of
// screenDepth bits per pixel shows best. Writes no file.
// Failures: "Cannot open file %s", "JPEG error #%d".
void RenderJpegForScreen(const std::string& picture, int width, int height, int screenDepth, Bitmap& image);
