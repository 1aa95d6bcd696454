// A 24-bit BMP file written where its pixels lie, in any order, from
// pictures that come one after another: the file is sized first, each run
// of pixels goes to its place, and the headers go last.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/pictures/rows.h"

// The file is sized at once (its pixels zero until written: on NTFS a full
// disk fails there; a picture whose file would pass the 4 GB that a BMP
// file's sizes hold fails with ERROR_FILE_TOO_LARGE). Runs of pixels go to their place in the file as they
// come; a run that ends where the one before it begins (the row below it
// when the rows are as wide as the file: rows are stored bottom-up) is
// gathered with it into one write of up to gatherBytes. A run that reaches
// a row's end takes the row's padding (zero) with it. The headers go out
// last, on their own: a file cut short never begins as a whole one.
class BmpCanvas {
 public:
  static constexpr uint32_t GatherBytes = 1u << 20;

  BmpCanvas(HANDLE file, PictureSize size, uint32_t gatherBytes = GatherBytes);
  BmpCanvas(const BmpCanvas&) = delete;
  BmpCanvas& operator=(const BmpCanvas&) = delete;

  PictureSize Size() const { return size_; }
  // count pixels (blue, green, red) at column x of row y (0 is the top),
  // all within the row. A pixel written again takes its later value.
  void Put(int y, int x, const uint8_t* pixels, int count);
  // count pixels of one colour (blue, green, red).
  void Fill(int y, int x, const uint8_t colour[3], int count);
  // After the last pixel: what is gathered, then the headers.
  void Finish();

 private:
  // The place of count pixels at column x of row y in the gathered run,
  // the row's padding after them zeroed where they reach its end.
  uint8_t* PlaceRun(int y, int x, int count);
  // Room for bytes at offset in the gathered run, which is written first
  // where they do not extend it downwards.
  uint8_t* Reserve(uint64_t offset, uint32_t bytes);
  void WriteGathered();

  HANDLE file_;
  PictureSize size_;
  std::string headers_;
  uint32_t rowSize_;
  std::vector<uint8_t> gathered_;
  // The gathered run holds the file's bytes [start_, end_), at the end of
  // gathered_.
  uint64_t start_ = 0, end_ = 0;
};
