// A picture of any format the program converts (JPEG, PNG, GIF, WebP)
// made the wallpaper file, or rendered for the screen: the one entry the
// install, the preview and the viewer call, which hands each format to
// its decoder.
#pragma once

#include <windows.h>

#include <string>

#include "core/platform/program_files.h"
#include "core/pictures/format.h"
#include "core/wallpaper/placed_wallpaper.h"
#include "core/wallpaper/placement.h"

class Bitmap;

// Decodes the picture at path, of format (as FormatToDecode tells it), at
// its own size into files.first, or where that cannot be replaced into
// files.second, as ConvertJpegToWallpaper does for a JPEG picture.
// Returns the file written. screenDepth decides a JPEG file's form (a
// palette screen's gets the quantiser's palette); a PNG, GIF or WebP
// picture is written in 24 bits at every depth, and a palette screen's
// system maps it to its colours when it shows the wallpaper, as it does
// with any true-colour bitmap. Transparency is laid over background (a
// COLORREF). A non-interlaced PNG picture streams its rows into the file;
// an interlaced one, a GIF or a WebP picture is held once, within the
// decode's bound. The layout places it at the screen's size where it says
// so (24 bits); size, where given, gets the picture's own size.
// Failures: the decoder's ("Cannot open file %s", "JPEG error #%d", "PNG
// error: %s", "GIF error: %s", "WebP error: %s", "Picture error: unknown
// format"), "Cannot create file %s".
std::string ConvertPictureToWallpaper(const std::string& path, PictureFormat format, const WallpaperFiles& files,
                                      int screenDepth, COLORREF background, const WallpaperLayout& layout = {},
                                      PictureSize* size = nullptr);

// Decodes the picture at path, of format, into image, stretched to exactly
// width x height pixels, the aspect ratio not kept, as RenderJpegForScreen
// does for a JPEG picture; transparency laid over background. On a palette
// screen a PNG, GIF or WebP picture stays true colour, averaged as it is
// shrunk, for the system to map to the screen's colours. Writes no file;
// a failure (the decoder's) leaves image empty or as it was.
void RenderPictureForScreen(const std::string& path, PictureFormat format, int width, int height, int screenDepth,
                            COLORREF background, Bitmap& image);

// Decodes the picture at path, of format (not Bmp), at its own size into
// picture, in the form a screen of screenDepth bits per pixel shows best
// (a JPEG picture on a palette screen keeps the quantiser's palette; the
// other formats are true colour); transparency laid over background. The
// decoder's failures, as RenderPictureForScreen's.
void DecodePicture(const std::string& path, PictureFormat format, int screenDepth, COLORREF background,
                   Bitmap& picture);
