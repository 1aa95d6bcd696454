// Phone photos made from a JPEG fixture: the same stream with an Exif
// segment (APP1) before its other segments, naming an orientation in its
// first directory, as a camera writes it.
#pragma once

#include <string>

// The TIFF structure of the segment, laid out byte by byte: "II" or "MM"
// (little- or big-endian), 42, the directory at 8, one entry: tag 0x0112,
// a SHORT, one of it, the value given.
std::string ExifOrientationTiff(unsigned orientation, bool bigEndian = false);

// jpeg with an APP1 segment of "Exif\0\0" and tiff right after its start
// marker.
std::string JpegWithExif(const std::string& jpeg, const std::string& tiff);

// The fixture colour.jpg (64 x 48) with orientation n (1 to 8), odd ones
// little-endian, even ones big-endian.
std::string ColourPhotoWithOrientation(unsigned orientation);
