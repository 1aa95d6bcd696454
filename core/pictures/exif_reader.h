// The orientation tag of a JPEG's Exif segment, read from the stream's
// bytes alone: how a phone photo is to be turned to be seen upright.
#pragma once

#include <cstddef>
#include <cstdint>

// The orientations as the Exif tag numbers them: where the stored
// picture's first row and first column are to be seen.
enum ExifOrientation : int {
  OrientationUpright = 1,      // as stored
  OrientationMirrored = 2,     // left and right swapped
  OrientationUpsideDown = 3,   // turned by 180 degrees
  OrientationFlipped = 4,      // top and bottom swapped
  OrientationTransposed = 5,   // rows become columns
  OrientationTurnedLeft = 6,   // stored turned left: shown turned right by 90 degrees
  OrientationTransversed = 7,  // rows become columns, both ways reversed
  OrientationTurnedRight = 8,  // stored turned right: shown turned left by 90 degrees
};

// The orientation tag of the first Exif segment (APP1) of a JPEG stream,
// before its first scan; 1 when there is none or it is not one of 1 to 8,
// or the segment is damaged. Reads nothing outside bytes[0, count).
int ExifOrientationOf(const uint8_t* jpeg, size_t count);

// The orientation tag of one APP1 segment's body (what follows its length):
// 1 to 8 where it is an Exif segment that names one, else 0. Reads nothing
// outside body[0, size).
int ExifOrientationOfSegment(const uint8_t* body, size_t size);
