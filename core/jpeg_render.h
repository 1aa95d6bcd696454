// The program's only JPEG decoder entry.
#pragma once

#include <windows.h>

#include <string>

class Bitmap;

// convert true: decodes the JPEG file at path at its own size straight
// into "Wallpaper.bmp" in the program's folder, or where that cannot be
// replaced, into "Wallpaper2.bmp" beside it (the rectangle is not used);
// image is left empty. Returns the file written.
// convert false (fit): decodes it into image, stretched to exactly
// rectangle.right x rectangle.bottom pixels, the aspect ratio not kept;
// returns nothing.
// Failures: "Cannot open file %s", "JPEG error #%d" (libjpeg's message
// code), "Cannot create file %s".
std::string RenderJpeg(const std::string& path, RECT rectangle, bool convert, Bitmap& image);
