// The test a bitmap picture passes before it becomes the wallpaper.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The bytes of the headers CheckBitmapFile reads: the file header and the
// longest information header (version 5).
inline constexpr size_t BitmapHeadersBytes = 14 + 124;

// The check of CheckBitmapFile on the file's first got bytes (at most
// BitmapHeadersBytes are looked at) and its length; the same failures but
// the one of a file that cannot be opened. Reads nothing outside
// bytes[0, got).
PictureSize CheckBitmapHeaders(const uint8_t* bytes, size_t got, uint64_t fileSize);
