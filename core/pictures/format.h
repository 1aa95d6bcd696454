// The kind of a picture file, told by what it holds, not by its name: the
// first bytes of every format the program shows are a fixed signature, and
// so are those of the formats it leaves to Windows' own decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Jpeg to Bmp: decoded by the program itself. Tiff to CameraRaw: by the
// system's decoders (ShownBySystem), where it has one for the format.
enum class PictureFormat { Unknown, Jpeg, Png, Gif, Webp, Bmp, Tiff, Ico, JpegXr, Heif, Avif, JpegXl, CameraRaw };

// The format is one the program hands to the system's decoders.
bool ShownBySystem(PictureFormat format);

// The format whose signature the bytes begin with; Unknown when none does
// (also for fewer bytes than the signature).
PictureFormat PictureFormatOf(const uint8_t* bytes, size_t count);

// The bytes a signature needs at most: what PictureFormatOfFile reads.
// A HEIF file's brands (its file type box) take the most of them.
constexpr size_t PictureSignatureBytes = 48;

// The format of the file at path by its first bytes; an empty or short
// file is Unknown. "Cannot open file %s" (EFOpenError) when it cannot be
// opened, the system's message (the picture's own failure, not the
// wallpaper file's) when it cannot be read.
PictureFormat PictureFormatOfFile(const std::string& path);

// The format's name as users know it ("JPEG", "PNG", "GIF", "WebP",
// "BMP", "TIFF", "ICO", "JPEG XR", "HEIF", "AVIF", "JPEG XL", "RAW"), empty
// for Unknown.
const char* PictureFormatName(PictureFormat format);
