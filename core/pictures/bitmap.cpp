#include "core/pictures/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/wallpaper/bmp_file.h"
#include "core/platform/failure.h"
#include "core/platform/system_seam.h"
#include "core/platform/win_handles.h"

Bitmap::~Bitmap() { Clear(); }

void Bitmap::ReleaseCanvas() {
  if (canvas_) {
    SelectObject(canvas_, canvas_old_);
    DeleteDC(canvas_);
  }
  canvas_ = nullptr;
  canvas_old_ = nullptr;
}

void Bitmap::Clear() {
  ReleaseCanvas();
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
  top_row_ = nullptr;
  row_step_ = 0;
  width_ = height_ = bits_ = stride_ = 0;
  palette_.clear();
}

void Bitmap::Create(int width, int height, int bitsPerPixel, const std::vector<PaletteColour>& palette) {
  Clear();
  if (width <= 0 || height <= 0) return;
  // A DIB section is one block of the address space; beyond 2 GB it cannot
  // exist, and the size computation itself would overflow.
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4;
  if (rowBytes * static_cast<uint64_t>(height) > 0x7FFFFFFFu) ThrowFailure(FailureKind::OutOfMemory, "Out of memory");
  // An 8-bit section is made with a full table of 256 entries whatever it
  // was given: CreateDIBSection reads 256 when it is told of none, and the
  // saved file must have a colour for every index too. Entries past the
  // given ones are black.
  std::vector<PaletteColour> table;
  if (bitsPerPixel == 8) table = BmpColourTable(palette);
  const size_t entries = table.size();
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;  // positive: bottom-up, as BMP files store it
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bitsPerPixel);
  header->biCompression = BI_RGB;
  header->biClrUsed = static_cast<DWORD>(entries);
  // The palette's colours are laid out as the colour table's.
  static_assert(sizeof(PaletteColour) == sizeof(RGBQUAD) && offsetof(PaletteColour, red) == offsetof(RGBQUAD, rgbRed));
  if (entries) std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), table.data(), entries * sizeof(RGBQUAD));
  void* bits = nullptr;
  SetLastError(ERROR_SUCCESS);
  HBITMAP handle = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  if (!handle) {
    // Memory is what a section of a sound size lacks; Wine says nothing.
    DWORD error = GetLastError();
    if (error == ERROR_SUCCESS || error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY)
      ThrowFailure(FailureKind::OutOfMemory, "Out of memory");
    ThrowFailure(FailureKind::OutOfResources, "Out of system resources");
  }
  Adopt(handle, entries ? &table : nullptr);
}

void Bitmap::Swap(Bitmap& other) noexcept {
  std::swap(handle_, other.handle_);
  std::swap(top_row_, other.top_row_);
  std::swap(row_step_, other.row_step_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(bits_, other.bits_);
  std::swap(stride_, other.stride_);
  palette_.swap(other.palette_);
  std::swap(canvas_, other.canvas_);
  std::swap(canvas_old_, other.canvas_old_);
}

void Bitmap::TakeHandle(HBITMAP handle) {
  Clear();
  if (handle) Adopt(handle, nullptr);
}

void Bitmap::Adopt(HBITMAP handle, const std::vector<PaletteColour>* knownPalette) {
  DIBSECTION section = {};
  if (GetObjectA(handle, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) {
    DeleteObject(handle);
    return;
  }
  handle_ = handle;
  width_ = section.dsBmih.biWidth;
  height_ = section.dsBmih.biHeight < 0 ? -section.dsBmih.biHeight : section.dsBmih.biHeight;
  bits_ = section.dsBmih.biBitCount;
  stride_ = section.dsBm.bmWidthBytes;
  if (bits_ <= 8 && knownPalette) {
    // Wine reports a table of 2^bits entries whatever the section was made
    // with, and asking needs a device context, whose first creation in a
    // process is slow.
    palette_ = *knownPalette;
  } else if (bits_ <= 8) {
    std::vector<RGBQUAD> table(size_t{1} << bits_, RGBQUAD{});
    MemoryDC dc(nullptr);
    dc.Select(handle_);
    UINT got = GetDIBColorTable(dc.Get(), 0, static_cast<UINT>(table.size()), table.data());
    UINT used = section.dsBmih.biClrUsed;
    table.resize(used && used < got ? used : got);
    for (const RGBQUAD& c : table) palette_.push_back({c.rgbBlue, c.rgbGreen, c.rgbRed, 0});
  }
  // Positive heights are bottom-up (CreateDIBSection's and BMP files'
  // order); LoadImageA may give a top-down section.
  uint8_t* base = static_cast<uint8_t*>(section.dsBm.bmBits);
  if (section.dsBmih.biHeight > 0) {
    top_row_ = base + static_cast<ptrdiff_t>(stride_) * (height_ - 1);
    row_step_ = -stride_;
  } else {
    top_row_ = base;
    row_step_ = stride_;
  }
}

uint8_t* Bitmap::Row(int y) { return top_row_ + static_cast<ptrdiff_t>(row_step_) * y; }

const uint8_t* Bitmap::Row(int y) const { return top_row_ + static_cast<ptrdiff_t>(row_step_) * y; }

HBITMAP Bitmap::Handle() {
  ReleaseCanvas();
  return handle_;
}

HDC Bitmap::Canvas() {
  if (!canvas_) {
    canvas_ = CreateCompatibleDC(nullptr);
    if (!canvas_) ThrowFailure(FailureKind::OutOfResources, "Out of system resources");
    if (handle_) canvas_old_ = SelectObject(canvas_, handle_);
  }
  return canvas_;
}

void Bitmap::StretchDraw(const RECT& target, Bitmap& source, int stretchMode) {
  if (Empty() || source.Empty()) return;
  HDC to = Canvas();
  HDC from = source.Canvas();
  SetStretchBltMode(to, stretchMode);
  if (stretchMode == HALFTONE) SetBrushOrgEx(to, 0, 0, nullptr);
  StretchBlt(to, target.left, target.top, target.right - target.left, target.bottom - target.top, from, 0, 0,
             source.Width(), source.Height(), SRCCOPY);
  GdiFlush();
}



bool BmpFileWhole(const std::string& bytes) {
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  uint32_t size = 0;
  std::memcpy(&size, bytes.data() + 2, 4);
  return size == bytes.size();
}

int ScreenBitsPerPixel() {
  const int bits = DisplayBitsPerPixel();
  return bits > 0 ? bits : 24;
}
