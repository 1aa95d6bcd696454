// Pixels read back from what is on the screen, and from picture files, so
// that a test can compare what the program drew with the picture scaled
// independently.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& colour);

inline constexpr Rgb kBlack = {0, 0, 0};
inline constexpr Rgb kLightGrey = {192, 192, 192};

// A picture as rows of colours, top row first. An empty one (width 0)
// stands for a read that failed; `problem` then says why.
struct Pixels {
  int width = 0, height = 0;
  std::vector<Rgb> rgb;
  std::string problem;
  const Rgb& At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// The client area of a window of this process as drawn: GetDC(window) and
// a block copy into a DIB section of our own.
Pixels CaptureClient(HWND window);
// The whole screen through the screen's device context (GetDC(NULL)): under
// Wine what the X server shows, the same as `import -window root` gives.
Pixels CaptureScreen();
// An area of the screen, in screen coordinates, read the same way.
Pixels CaptureScreenArea(const RECT& area);

// The little-endian field of 4 (or 2) bytes at `at` of a file's bytes.
uint32_t Field32(const std::string& bytes, size_t at);
uint16_t Field16(const std::string& bytes, size_t at);

// An uncompressed 8- or 24-bit BMP file, as the program writes its
// wallpaper, the native djpeg its reference decodings and ImageMagick its
// BMP3 files. A pixel whose colour-table index lies beyond the table comes
// out as {-999, -999, -999}, a colour no comparison accepts.
struct BmpFile {
  Pixels pixels;  // empty, its problem saying why, for any other file
  int bits = 0;
  std::vector<Rgb> palette;  // 8-bit files: the colour table
  std::vector<int> indices;  // 8-bit files: each pixel's stored index, top row first
  // The first place where a readable file departs from the layout that all
  // of those writers keep (size fields that agree with the file, one plane,
  // the declared colour table right before the pixels, rows padded with
  // zero bytes); empty when there is none.
  std::string layoutProblem;
};
// Whole: the headers and every pixel. HeadersOnly: what the headers say
// and whether the file holds what they claim, its pixels left unread (and
// empty), for a file of any size.
enum class BmpRead { Whole, HeadersOnly };
BmpFile ParseBmp(const std::string& bytes, BmpRead read = BmpRead::Whole);
// The pixels of such a file on disk; a problem names the file.
Pixels ReadBmpFile(const std::string& path);
// A binary PPM (P6, maxval 255), as `import` writes screenshots.
Pixels ReadPpmFile(const std::string& path);

// Where a stretch that keeps whole pixels (COLORONCOLOR) takes destination
// column (or row) d of `to` from among `from`: the source pixel under the
// destination pixel's centre. GDI's own rounding may take the neighbour at
// the border between two source pixels, so comparisons allow either.
int NearestSource(int d, int from, int to);

// How a stretch is expected to have made each destination pixel.
enum class Stretch {
  // Picked whole (COLORONCOLOR): one of the source pixels of NearestSource
  // for the row and the column.
  Picked,
  // Blended from neighbours (the platform's own scaling, HALFTONE and the
  // like): each channel within the range of the 3 x 3 source pixels around
  // the nearest one.
  Blended,
  // Averaged over its area (the program's own scaling): each channel within
  // the range of the source pixels the destination pixel's area covers.
  Averaged,
};

// The number of pixels of the w x h area at (x, y) of `shot` that a
// stretch of the whole of `source` to w x h cannot have made, each channel
// allowed `tolerance` off; `first` describes the first such pixel.
int CountStretchMismatches(const Pixels& shot, int x, int y, int w, int h, const Pixels& source, Stretch stretch,
                           int tolerance = 0, std::string* first = nullptr);
