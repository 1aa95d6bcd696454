// Phone photos taken turned: a JPEG's Exif segment names how its picture
// is to be turned to be seen upright (the orientation tag, 1 to 8), and
// picture viewers turn it so. This reads the tag from a file (its reading
// from bytes: core/pictures/exif_reader.h) and turns the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pictures/exif_reader.h"
#include "core/pictures/rows.h"

// The bytes of a file's start that ExifOrientationOfFile reads: its
// segments before the picture's data (an Exif segment is at most 64 KB).
constexpr size_t ExifSearchBytes = 256 * 1024;

// The orientation of the JPEG file at path; 1 for a file that cannot be
// opened or read (its decode reports that).
int ExifOrientationOfFile(const std::string& path);

// Whether the orientation makes the picture's rows its columns.
bool OrientationSwapsSides(int orientation);

// Whether showing the picture so needs it whole before its first row, so
// that OrientedRows holds a copy of it: turned by 90 degrees (5 to 8)
// always; upside down and flipped (3, 4) unless the target takes rows
// bottom row first (RowSink::TakesRowsBottomUp).
bool OrientationHoldsPicture(int orientation, bool targetTakesRowsBottomUp);

// The form of the picture as it is shown: width and height swapped where
// the orientation turns it by 90 degrees.
PictureForm OrientedForm(const PictureForm& stored, int orientation);

// Receives a picture's rows as they are stored, top row first, and hands
// them on to target as they are to be seen. Upright and mirrored pictures
// stream, each row on to target as it comes, top row first; upside down
// and flipped ones stream too, bottom row first, to a target that takes
// rows so. Every other orientation, and those two for a target that takes
// rows top row first only, needs the picture's last row for its first,
// and holds the picture until its last row has come. The picture held,
// with the one the target receives, stays within the decode's memory bound
// (MaxPictureDecodeMemory): beyond it the construction fails with "Out of
// memory" (EOutOfMemory), before any row.
class OrientedRows : public RowSink {
 public:
  OrientedRows(RowSink& target, const PictureForm& stored, int orientation);
  OrientedRows(const OrientedRows&) = delete;
  OrientedRows& operator=(const OrientedRows&) = delete;

  // The form target receives.
  const PictureForm& Form() const { return shown_; }
  bool Holds() const { return holds_; }

  uint8_t* Place(int y) override;
  void Filled(int y) override;

 private:
  void HandOn();

  RowSink& target_;
  PictureForm stored_, shown_;
  int orientation_;
  size_t pixelBytes_;
  bool reversed_;  // rows streamed bottom row first
  bool holds_;
  std::vector<uint8_t> held_;
  uint8_t* placed_ = nullptr;  // the target's place of the row streamed
};
