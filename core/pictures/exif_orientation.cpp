#include "core/pictures/exif_orientation.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/platform/failure.h"
#include "core/pictures/decoding.h"
#include "core/platform/win_handles.h"

namespace {

// The orientation entry of a TIFF structure (the Exif segment's body):
// the first directory's tag 0x0112, one SHORT. 0 where there is none.
int OrientationInTiff(const uint8_t* tiff, size_t size) {
  if (size < 8) return 0;
  bool big;
  if (tiff[0] == 'I' && tiff[1] == 'I')
    big = false;
  else if (tiff[0] == 'M' && tiff[1] == 'M')
    big = true;
  else
    return 0;
  auto u16 = [&](size_t at) -> unsigned {
    return big ? (tiff[at] << 8 | tiff[at + 1]) : (tiff[at + 1] << 8 | tiff[at]);
  };
  auto u32 = [&](size_t at) -> uint32_t { return big ? (u16(at) << 16 | u16(at + 2)) : (u16(at + 2) << 16 | u16(at)); };
  if (u16(2) != 42) return 0;
  const uint32_t directory = u32(4);
  if (directory < 8 || directory > size - 2) return 0;
  const unsigned entries = u16(directory);
  // Only the entries the segment holds: a count beyond its end is cut.
  const size_t fit = (size - directory - 2) / 12;
  for (size_t i = 0; i < std::min<size_t>(entries, fit); ++i) {
    const size_t entry = directory + 2 + 12 * i;
    if (u16(entry) != 0x0112) continue;
    // A SHORT, one of it, stored in the entry itself.
    if (u16(entry + 2) != 3 || u32(entry + 4) != 1) return 0;
    return static_cast<int>(u16(entry + 8));
  }
  return 0;
}

}  // namespace

int ExifOrientationOfSegment(const uint8_t* body, size_t size) {
  if (size < 6 || std::memcmp(body, "Exif\0\0", 6) != 0) return 0;
  const int orientation = OrientationInTiff(body + 6, size - 6);
  return orientation >= 1 && orientation <= 8 ? orientation : 0;
}

int ExifOrientationOf(const uint8_t* jpeg, size_t count) {
  if (count < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return OrientationUpright;
  size_t at = 2;
  while (at + 4 <= count) {
    if (jpeg[at] != 0xFF) return OrientationUpright;  // no marker where one must be
    const uint8_t marker = jpeg[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    // The picture's data begin, or the stream ends: no Exif segment after.
    if (marker == 0xDA || marker == 0xD9) return OrientationUpright;
    // Markers without a length.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    if (length < 2 || at + 2 + length > count) return OrientationUpright;
    const uint8_t* body = jpeg + at + 4;
    const size_t bodySize = length - 2;
    if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0)
      return std::max(ExifOrientationOfSegment(body, bodySize), int{OrientationUpright});
    at += 2 + length;
  }
  return OrientationUpright;
}

int ExifOrientationOfFile(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return OrientationUpright;
  std::vector<uint8_t> bytes(ExifSearchBytes);
  size_t got = 0;
  while (got < bytes.size()) {
    const long n = ReadPictureBytes(file.Get(), bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return ExifOrientationOf(bytes.data(), got);
}

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

bool OrientationHoldsPicture(int orientation, bool targetTakesRowsBottomUp) {
  if (orientation == OrientationUpsideDown || orientation == OrientationFlipped) return !targetTakesRowsBottomUp;
  return OrientationSwapsSides(orientation);
}

PictureForm OrientedForm(const PictureForm& stored, int orientation) {
  PictureForm shown = stored;
  if (OrientationSwapsSides(orientation)) std::swap(shown.width, shown.height);
  return shown;
}

OrientedRows::OrientedRows(RowSink& target, const PictureForm& stored, int orientation)
    : target_(target),
      stored_(stored),
      shown_(OrientedForm(stored, orientation)),
      orientation_(orientation >= 1 && orientation <= 8 ? orientation : OrientationUpright),
      pixelBytes_(static_cast<size_t>(std::max(stored.bitsPerPixel / 8, 1))),
      reversed_((orientation_ == OrientationUpsideDown || orientation_ == OrientationFlipped) &&
                target.TakesRowsBottomUp()),
      holds_(OrientationHoldsPicture(orientation_, target.TakesRowsBottomUp())) {
  if (holds_) {
    const uint64_t held = uint64_t{pixelBytes_} * static_cast<uint64_t>(std::max(stored.width, 0)) *
                          static_cast<uint64_t>(std::max(stored.height, 0));
    // The target's picture is about as large again.
    if (2 * held > MaxPictureDecodeMemory) ThrowFailure(FailureKind::OutOfMemory, "Out of memory");
    held_.resize(held);
  }
}

uint8_t* OrientedRows::Place(int y) {
  // The target is asked for each row once: a mirrored row is turned
  // where it lies.
  if (!holds_) return placed_ = target_.Place(reversed_ ? stored_.height - 1 - y : y);
  return held_.data() + static_cast<size_t>(y) * stored_.width * pixelBytes_;
}

void OrientedRows::Filled(int y) {
  if (!holds_) {
    if (orientation_ == OrientationMirrored || orientation_ == OrientationUpsideDown) {
      uint8_t* row = placed_;
      for (int left = 0, right = stored_.width - 1; left < right; ++left, --right)
        std::swap_ranges(row + left * pixelBytes_, row + (left + 1) * pixelBytes_, row + right * pixelBytes_);
    }
    target_.Filled(reversed_ ? stored_.height - 1 - y : y);
    return;
  }
  if (y == stored_.height - 1) HandOn();
}

namespace {

// A row's pixels in reverse order, N bytes each.
template <size_t N>
void ReversedRow(const uint8_t* from, uint8_t* to, int width) {
  from += static_cast<size_t>(width - 1) * N;
  for (int x = 0; x < width; ++x, from -= N, to += N) std::memcpy(to, from, N);
}

// count of the picture's columns, from first on by step (1 or -1), as the
// rows of strip (shownRow bytes apart), each column read top-down
// (bottomUp: the column's bottom pixel first). A stored row's pixels of
// neighbouring columns lie side by side, so a strip of columns reads each
// stored row's stretch of them at once rather than one pixel a row.
template <size_t N>
void ColumnsAsRows(const uint8_t* held, size_t storedRow, int height, int first, int step, int count, bool bottomUp,
                   uint8_t* strip, size_t shownRow) {
  const ptrdiff_t next = static_cast<ptrdiff_t>(step) * static_cast<ptrdiff_t>(N);
  for (int sy = 0; sy < height; ++sy) {
    const uint8_t* from = held + static_cast<size_t>(sy) * storedRow + static_cast<size_t>(first) * N;
    uint8_t* to = strip + static_cast<size_t>(bottomUp ? height - 1 - sy : sy) * N;
    for (int k = 0; k < count; ++k, from += next, to += shownRow) std::memcpy(to, from, N);
  }
}

// Rows of a picture turned by 90 degrees made at once: what the strip of
// them costs beside the held picture stays small (a few MB for the
// tallest picture).
constexpr int kStripRows = 16;

}  // namespace

void OrientedRows::HandOn() {
  const int width = stored_.width, height = stored_.height;
  const size_t storedRow = static_cast<size_t>(width) * pixelBytes_;
  const bool threeBytes = pixelBytes_ == 3;
  if (!OrientationSwapsSides(orientation_)) {
    // Upside down or flipped: the stored rows from the bottom up.
    for (int y = 0; y < height; ++y) {
      const uint8_t* from = held_.data() + static_cast<size_t>(height - 1 - y) * storedRow;
      uint8_t* row = target_.Place(y);
      if (orientation_ == OrientationFlipped)
        std::memcpy(row, from, storedRow);
      else if (threeBytes)
        ReversedRow<3>(from, row, width);
      else
        ReversedRow<1>(from, row, width);
      target_.Filled(y);
    }
  } else {
    // Shown row y is a stored column: column y (transposed, turned left)
    // or width - 1 - y (transversed, turned right), read from the bottom
    // up where the stored picture's bottom shows at the left.
    const bool fromLeft = orientation_ == OrientationTransposed || orientation_ == OrientationTurnedLeft;
    const bool bottomUp = orientation_ == OrientationTurnedLeft || orientation_ == OrientationTransversed;
    const size_t shownRow = static_cast<size_t>(height) * pixelBytes_;
    std::vector<uint8_t> strip(shownRow * kStripRows);
    for (int y0 = 0; y0 < shown_.height; y0 += kStripRows) {
      const int count = std::min(kStripRows, shown_.height - y0);
      const int first = fromLeft ? y0 : width - 1 - y0;
      const int step = fromLeft ? 1 : -1;
      if (threeBytes)
        ColumnsAsRows<3>(held_.data(), storedRow, height, first, step, count, bottomUp, strip.data(), shownRow);
      else
        ColumnsAsRows<1>(held_.data(), storedRow, height, first, step, count, bottomUp, strip.data(), shownRow);
      for (int k = 0; k < count; ++k) {
        std::memcpy(target_.Place(y0 + k), strip.data() + static_cast<size_t>(k) * shownRow, shownRow);
        target_.Filled(y0 + k);
      }
    }
  }
  held_.clear();
  held_.shrink_to_fit();
}
