// The program's only JPEG decoder entry.
#pragma once

#include <windows.h>

#include <string>

// Decodes the JPEG file at path into State.ImageBitmap.
// convert true: at the picture's own size, then written as "Wallpaper.bmp"
// in the program's folder (the rectangle is not used).
// convert false (fit): stretched to exactly rectangle.right x
// rectangle.bottom pixels, the aspect ratio not kept.
// Failures: "Cannot open file %s", "JPEG error #%d" (libjpeg's message
// code), "Cannot create file %s".
void RenderJpeg(const std::string& path, RECT rectangle, bool convert);
