// The Windows BMP file the program writes: 54 bytes of headers, a colour
// table for 8 bits, then the rows bottom-up, each padded with zero bytes to
// a multiple of 4.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/pictures/rows.h"

// Bytes per stored row: width x bits, padded to 4 bytes.
uint32_t BmpRowSize(int width, int bitsPerPixel);

// The colour table of an 8-bit picture: the first 256 colours of the
// palette, and 256 black ones when it has none, so that every index has a
// colour.
std::vector<PaletteColour> BmpColourTable(const std::vector<PaletteColour>& palette);

// The file's headers and, for 8 bits, its colour table (the palette as it
// is given): everything before the pixel data.
std::string BmpHeaders(int width, int height, int bitsPerPixel, const std::vector<PaletteColour>& palette);

// The BMP file at path is whole: it begins with "BM" and its file size
// field is its length. Only its headers are read, so a file of any size
// costs no more memory than they do; false where it cannot be read.
bool BmpFileWholeAt(const std::string& path);

// A BMP file written while its picture is decoded, top row first, with no
// copy of the picture: the file is sized first, and each row goes to its
// place near the file's end (rows are stored bottom-up), gathered in blocks
// that cover whole pages of the file and are written as they fill. The
// headers go out with the last block, the file's first. Rows handed bottom
// row first (the order of the first row asked decides) go the same way
// from the file's start on, and the headers go out last on their own: a
// file cut short never begins as a whole one.
class BmpFileRows : public RowSink {
 public:
  // The file's pages are its system's: a block of a megabyte holds whole
  // clusters of every file system in use, and the longest row of a JPEG
  // (65500 pixels) several times over.
  static constexpr uint32_t BlockBytes = 1u << 20;

  // blockBytes: a multiple of the file's pages, at least the headers'
  // length.
  BmpFileRows(HANDLE file, const PictureForm& form, uint32_t blockBytes = BlockBytes);
  BmpFileRows(const BmpFileRows&) = delete;
  BmpFileRows& operator=(const BmpFileRows&) = delete;

  uint8_t* Place(int y) override;
  void Filled(int y) override;
  bool TakesRowsBottomUp() const override { return true; }
  // After the last row: the headers and the block that holds them.
  void Finish();

 private:
  uint64_t RowOffset(int y) const;
  void WriteBlock();
  void StartFromTheFileStart();
  void WriteBlockForward();

  HANDLE file_;
  std::string headers_;
  int height_;
  uint32_t blockBytes_, rowSize_, pixelBytes_;
  uint64_t fileSize_;
  // The block being filled holds the file's bytes [blockStart_, blockEnd_).
  uint64_t blockStart_ = 0, blockEnd_ = 0;
  std::vector<uint8_t> block_;
  // A row that crosses from one block into the next is decoded here first.
  std::vector<uint8_t> crossing_;
  bool crossingInUse_ = false;
  bool askedAny_ = false;
  bool bottomUp_ = false;  // the rows come bottom row first
};
