// The preview box and the full-screen viewer drawn as the desktop will show
// the picture with the chosen placement.
#pragma once

#include <windows.h>

#include <string>

#include "core/pictures/format.h"
#include "core/wallpaper/placement.h"

class Bitmap;

// Renders the picture at path, of format (as FormatToDecode tells it),
// into image, width x height pixels: a screen of the primary screen's
// shape, as large as the area holds and centred in it (outside fills the
// rest), showing the desktop's background colour and
// the picture where placement puts it on the primary screen, scaled with
// the screen, its aspect kept as the placement keeps it. A bitmap that does
// not load (or a device, never opened) leaves image empty; a decoder's
// failure is thrown, image then empty.
void RenderPlacedPicture(const std::string& path, PictureFormat format, Placement placement, int width, int height, HBRUSH outside,
                         Bitmap& image);
