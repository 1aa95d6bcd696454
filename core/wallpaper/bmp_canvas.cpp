#include "core/wallpaper/bmp_canvas.h"

#include <algorithm>
#include <cstring>

#include "core/platform/failure.h"
#include "core/platform/file_writing.h"
#include "core/wallpaper/bmp_file.h"

namespace {

void MoveTo(HANDLE file, uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) ThrowLastFileError();
}

}  // namespace

BmpCanvas::BmpCanvas(HANDLE file, PictureSize size, uint32_t gatherBytes)
    : file_(file),
      size_(size),
      headers_(BmpHeaders(size.width, size.height, 24, {})),
      rowSize_(BmpRowSize(size.width, 24)),
      gathered_(std::max(gatherBytes, rowSize_)) {
  // A BMP file's sizes are 32-bit fields: a picture beyond them cannot be
  // written as one.
  const uint64_t length = headers_.size() + uint64_t{rowSize_} * static_cast<uint64_t>(size_.height);
  if (length > UINT32_MAX) ThrowFileError(ERROR_FILE_TOO_LARGE);
  // The whole file's length at once; a later write within it only fills
  // what the system keeps zero until then.
  MoveTo(file_, length);
  if (!SetEndOfFile(file_)) ThrowLastFileError();
}

uint8_t* BmpCanvas::Reserve(uint64_t offset, uint32_t bytes) {
  const uint64_t held = end_ - start_;
  if (held == 0 || offset + bytes != start_ || held + bytes > gathered_.size()) {
    WriteGathered();
    end_ = offset + bytes;
  }
  start_ = offset;
  return gathered_.data() + gathered_.size() - (end_ - start_);
}

uint8_t* BmpCanvas::PlaceRun(int y, int x, int count) {
  const uint64_t offset = headers_.size() + uint64_t{rowSize_} * static_cast<uint64_t>(size_.height - 1 - y) +
                          static_cast<uint64_t>(x) * 3;
  const uint32_t bytes = static_cast<uint32_t>(count) * 3;
  const uint32_t padding = x + count == size_.width ? rowSize_ - static_cast<uint32_t>(size_.width) * 3 : 0;
  uint8_t* place = Reserve(offset, bytes + padding);
  std::memset(place + bytes, 0, padding);
  return place;
}

void BmpCanvas::Put(int y, int x, const uint8_t* pixels, int count) {
  if (count > 0) std::memcpy(PlaceRun(y, x, count), pixels, static_cast<size_t>(count) * 3);
}

void BmpCanvas::Fill(int y, int x, const uint8_t colour[3], int count) {
  if (count <= 0) return;
  uint8_t* place = PlaceRun(y, x, count);
  for (int i = 0; i < count; ++i) std::memcpy(place + 3 * i, colour, 3);
}

void BmpCanvas::WriteGathered() {
  if (end_ == start_) return;
  MoveTo(file_, start_);
  file::WriteWhole(file_, gathered_.data() + gathered_.size() - (end_ - start_), static_cast<size_t>(end_ - start_));
  start_ = end_ = 0;
}

void BmpCanvas::Finish() {
  WriteGathered();
  MoveTo(file_, 0);
  file::WriteWhole(file_, headers_.data(), headers_.size());
}
