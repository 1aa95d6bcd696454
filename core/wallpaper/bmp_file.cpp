#include "core/wallpaper/bmp_file.h"

#include <algorithm>
#include <cstring>

#include "core/platform/failure.h"
#include "core/platform/file_writing.h"
#include "core/platform/win_handles.h"

namespace {
void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

uint32_t BmpRowSize(int width, int bitsPerPixel) {
  return static_cast<uint32_t>((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4);
}

std::vector<PaletteColour> BmpColourTable(const std::vector<PaletteColour>& palette) {
  if (palette.empty()) return std::vector<PaletteColour>(256, PaletteColour{});
  return std::vector<PaletteColour>(palette.begin(), palette.begin() + static_cast<ptrdiff_t>(std::min<size_t>(palette.size(), 256)));
}

std::string BmpHeaders(int width, int height, int bitsPerPixel, const std::vector<PaletteColour>& palette) {
  const uint32_t dataSize = BmpRowSize(width, bitsPerPixel) * static_cast<uint32_t>(height);
  const bool table = bitsPerPixel <= 8;
  const uint32_t tableSize = table ? static_cast<uint32_t>(palette.size() * 4) : 0;
  const uint32_t offset = 54 + tableSize;
  std::string out;
  out.reserve(offset);
  out += "BM";
  Put32(out, offset + dataSize);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(bitsPerPixel));
  Put32(out, BI_RGB);
  Put32(out, dataSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, table ? static_cast<uint32_t>(palette.size()) : 0);
  Put32(out, 0);
  if (table) {
    for (const PaletteColour& c : palette) {
      out += static_cast<char>(c.blue);
      out += static_cast<char>(c.green);
      out += static_cast<char>(c.red);
      out += '\0';
    }
  }
  return out;
}

bool BmpFileWholeAt(const std::string& path) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  char headers[6];
  DWORD got = 0;
  LARGE_INTEGER length;
  if (!ReadFile(file.Get(), headers, sizeof headers, &got, nullptr) || got != sizeof headers ||
      !GetFileSizeEx(file.Get(), &length))
    return false;
  uint32_t size = 0;
  std::memcpy(&size, headers + 2, 4);
  return headers[0] == 'B' && headers[1] == 'M' && length.QuadPart >= 54 &&
         static_cast<uint64_t>(length.QuadPart) == size;
}

BmpFileRows::BmpFileRows(HANDLE file, const PictureForm& form, uint32_t blockBytes)
    : file_(file),
      headers_(BmpHeaders(form.width, form.height, form.bitsPerPixel,
                          form.bitsPerPixel <= 8 ? BmpColourTable(form.palette) : std::vector<PaletteColour>{})),
      height_(form.height),
      blockBytes_(std::max<uint32_t>(blockBytes, static_cast<uint32_t>(headers_.size()))),
      rowSize_(BmpRowSize(form.width, form.bitsPerPixel)),
      pixelBytes_(static_cast<uint32_t>((static_cast<uint64_t>(form.width) * form.bitsPerPixel + 7) / 8)),
      fileSize_(headers_.size() + uint64_t{rowSize_} * static_cast<uint64_t>(form.height)) {
  // The whole file's length at once: the rows are written from its end.
  // On NTFS this reserves the file's clusters, so a full disk fails here,
  // before any row; the valid data, though, stays empty, and a write
  // beyond its end has the system zero the gap first: the first block
  // written (the file's end) zeroes nearly the whole file, and each later
  // block is written over zeros, about one more pass over the file's bytes
  // (mostly in the cache). Wine on Linux gives a file with a hole instead;
  // there a full disk fails at a later block. Both leave only the temporary file torn, which
  // goes. SetFileValidData would skip the zeroing but needs a privilege
  // that only administrators hold, and the rows come top first while the
  // file stores them bottom-up: the cost is taken.
  LARGE_INTEGER size;
  size.QuadPart = static_cast<LONGLONG>(fileSize_);
  if (!SetFilePointerEx(file_, size, nullptr, FILE_BEGIN) || !SetEndOfFile(file_)) ThrowLastFileError();
  // Blocks lie at multiples of their size in the file; the last one (the
  // first filled) ends with the file.
  blockEnd_ = fileSize_;
  blockStart_ = (fileSize_ - 1) / blockBytes_ * blockBytes_;
  block_.resize(static_cast<size_t>(std::min<uint64_t>(blockBytes_, fileSize_)));
}

uint64_t BmpFileRows::RowOffset(int y) const {
  return headers_.size() + uint64_t{rowSize_} * static_cast<uint64_t>(height_ - 1 - y);
}

// Rows bottom row first fill the file from its start: the first block is
// the file's first, its headers' bytes left zero until Finish.
void BmpFileRows::StartFromTheFileStart() {
  bottomUp_ = true;
  blockStart_ = 0;
  blockEnd_ = std::min<uint64_t>(blockBytes_, fileSize_);
}

uint8_t* BmpFileRows::Place(int y) {
  if (!askedAny_) {
    askedAny_ = true;
    if (y == height_ - 1 && height_ > 1) StartFromTheFileStart();
  }
  const uint64_t at = RowOffset(y);
  // The block is filled from its end (rows top first) or from its start
  // (rows bottom first): a row that lies in it whole goes straight in.
  if (bottomUp_ ? at + rowSize_ <= blockEnd_ : at >= blockStart_) {
    // The padding, which the decoder leaves, is zero in the file.
    uint8_t* row = block_.data() + (at - blockStart_);
    std::memset(row + pixelBytes_, 0, rowSize_ - pixelBytes_);
    return row;
  }
  // One that crosses the block's edge goes first into a row of its own.
  if (crossing_.empty()) crossing_.assign(rowSize_, 0);
  crossingInUse_ = true;
  return crossing_.data();
}

void BmpFileRows::Filled(int y) {
  const uint64_t at = RowOffset(y);
  if (bottomUp_) {
    const uint64_t end = at + rowSize_;
    if (crossingInUse_) {
      // The row's start belongs to this block, its end to the next ones.
      for (uint64_t from = at; from < end;) {
        const uint64_t to = std::min(end, blockEnd_);
        std::memcpy(block_.data() + (from - blockStart_), crossing_.data() + (from - at), static_cast<size_t>(to - from));
        from = to;
        if (from == blockEnd_) WriteBlockForward();
      }
      crossingInUse_ = false;
    } else if (end == blockEnd_) {
      WriteBlockForward();
    }
    return;
  }
  if (crossingInUse_) {
    // The row's end belongs to this block, its start to the next ones.
    uint64_t end = at + rowSize_;
    for (;;) {
      const uint64_t from = std::max(at, blockStart_);
      std::memcpy(block_.data() + (from - blockStart_), crossing_.data() + (from - at), static_cast<size_t>(end - from));
      end = from;
      if (from == at) break;
      WriteBlock();
    }
    crossingInUse_ = false;
  }
  if (at == blockStart_) WriteBlock();
}

void BmpFileRows::Finish() {
  if (bottomUp_) {
    // Every block is out; the headers alone make the file whole.
    LARGE_INTEGER at = {};
    if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) ThrowLastFileError();
    file::WriteWhole(file_, headers_.data(), headers_.size());
    return;
  }
  std::memcpy(block_.data(), headers_.data(), headers_.size());
  WriteBlock();
}

void BmpFileRows::WriteBlockForward() {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(blockStart_);
  if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) ThrowLastFileError();
  file::WriteWhole(file_, block_.data(), static_cast<size_t>(blockEnd_ - blockStart_));
  blockStart_ = blockEnd_;
  blockEnd_ = std::min<uint64_t>(blockStart_ + blockBytes_, fileSize_);
}

void BmpFileRows::WriteBlock() {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(blockStart_);
  if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) ThrowLastFileError();
  file::WriteWhole(file_, block_.data(), static_cast<size_t>(blockEnd_ - blockStart_));
  blockEnd_ = blockStart_;
  blockStart_ = blockEnd_ >= blockBytes_ ? blockEnd_ - blockBytes_ : 0;
}
