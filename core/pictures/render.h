// A picture of any format the program converts (JPEG, PNG, GIF, WebP)
// rendered for the screen: what the preview and the viewer call, for every
// format through its decoder.
#pragma once

#include <windows.h>

#include <string>

#include "core/pictures/format.h"
#include "core/pictures/rows.h"

class Bitmap;
class PictureDecoder;

// Decodes the picture at path, of format (as FormatToDecode tells it, not
// Bmp), into image, stretched to exactly width x height pixels, the aspect
// ratio not kept. On a true-colour screen it is decoded at the smallest
// size its decoder gives that still covers the area (a JPEG picture at a
// smaller scale), and each pixel of image is the average of the picture's
// pixels its area covers, row by row: no copy of the picture is held at
// its own size. On a palette screen the picture is decoded whole and the
// system stretches it: a JPEG picture keeps the quantiser's palette, while
// a PNG, GIF or WebP picture (and one in four inks) stays true colour,
// averaged as it is shrunk, for the system to map to the screen's colours.
// Transparency is laid over background (a COLORREF). Writes no file; a
// failure (the decoder's) leaves image empty or as it was.
void RenderPictureForScreen(const std::string& path, PictureFormat format, int width, int height, int screenDepth,
                            COLORREF background, Bitmap& image);

// Decodes the picture at path, of format (not Bmp), at its own size into
// picture, in the form a screen of screenDepth bits per pixel shows best
// (a JPEG picture on a palette screen keeps the quantiser's palette; the
// other formats are true colour); transparency laid over background. The
// decoder's failures, as RenderPictureForScreen's.
void DecodePicture(const std::string& path, PictureFormat format, int screenDepth, COLORREF background,
                   Bitmap& picture);

// The loaded picture decoded at the size of rect where its decoder can
// decode it smaller (a JPEG picture), and averaged into rect of a canvas of
// that size, row by row: image (24 bits, canvas's size) holds each pixel the
// average of the picture's pixels its area covers, background (a COLORREF,
// also under transparency) where the picture does not reach. screenDepth as
// for the decode. The decoder's failures; image is then empty.
void RenderScaled(PictureDecoder& decoder, int screenDepth, COLORREF background, const PlacedRect& rect,
                  PictureSize canvas, Bitmap& image);
