// The Windows BMP file of a picture, laid out by the tests themselves field
// by field, as the reference that the program's writer is compared with:
// 14 + 40 bytes of headers (bottom-up rows, BI_RGB, no resolution), for 8
// bits the picture's colour table (blue, green, red, 0) and its count, then
// the rows from the bottom up, each padded with zero bytes to 4.
#pragma once

#include <string>

class Bitmap;

std::string BmpFileOf(const Bitmap& picture);

// The 24-bit BMP file of a picture of one colour (red, green, blue).
std::string FlatBmpFile(int width, int height, int red, int green, int blue);
