// A picture placed on a screen-size picture: the wallpaper file then holds
// the picture already fitted on the desktop's background colour, filled
// (cropped), stretched or centred at the screen's size, and the desktop
// shows it pixel for pixel. Row by row, as the picture comes from its
// decoder and as the wallpaper file takes it, so no copy of either is held
// whole.
#pragma once

#include <windows.h>

#include "core/pictures/rows.h"
#include "core/pictures/scaled_rows.h"
#include "core/wallpaper/placement.h"

// The screen-size picture's form: 24 bits.
PictureForm PlacedForm(PictureSize screen);

// The rectangle the placement scales a picture of that size into on the
// screen (PlacePicture; Auto as what it chooses); fit for a placement
// without a rectangle of its own (AsWindowsHas, tile), an empty one for a
// picture or a screen without area.
PlacedRect RectangleFor(Placement placement, PictureSize picture, PictureSize screen);

// The size a picture of its own size is decoded at to be placed on the
// screen: at least its rectangle's (RectangleFor), so that a decoder that
// can decode it smaller (a JPEG's scales) does.
PictureSize DecodeSizeFor(Placement placement, PictureSize picture, PictureSize screen);

// Takes the picture's rows (24 bits, or 8 with its palette) and hands each
// row of the screen-size picture to out, top row first, 24 bits: the
// picture scaled into the rectangle the placement gives it, each pixel the
// average of the picture's pixels its area covers, and background where the
// picture does not reach (ScaledRows). own: the picture's own size, where
// its rows come reduced (a JPEG decoded at a smaller scale); by default the
// rows' own.
class PlacedRows : public ScaledRows {
 public:
  PlacedRows(const PictureForm& picture, Placement placement, PictureSize screen, COLORREF background,
             RowSink& out, PictureSize own = {});
};
