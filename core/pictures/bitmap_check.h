// The test a bitmap picture passes before it becomes the wallpaper.
#pragma once

#include <string>

#include "core/pictures/rows.h"

// The path names a file (not a folder, not a device) whose headers are a
// Windows bitmap's: "BM", a known information header, one plane, a known
// depth and compression, a width and height each from 1 to the JPEG
// decoder's 65500, and a picture that as true colour stays within the
// JPEG decoder's memory bound; and the file holds the palette and the
// pixel data the headers claim. Only the headers are read. Gives the
// picture's size. Otherwise the desktop would go blank for the day: "Cannot open file %s" (EFOpenError)
// for what cannot be opened as a file, "I/O error 13" (EFileError, the
// picture's own) for a file that is no such bitmap, with why: no bitmap
// at all, a form the system does not take, too large, or damaged.
PictureSize CheckBitmapFile(const std::string& path);
