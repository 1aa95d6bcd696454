#include "support/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/platform/win_handles.h"
#include "support/temp_folder.h"

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  return out << "rgb(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

namespace {

Pixels Fail(const std::string& problem) {
  Pixels p;
  p.problem = problem;
  return p;
}

// Copies w x h pixels from (x, y) of dc through a top-down 32-bit section.
Pixels CopyFrom(HDC dc, int x, int y, int width, int height) {
  if (!dc) return Fail("no device context");
  if (width <= 0 || height <= 0) return Fail("empty area");
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject<HBITMAP> section(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section) return Fail("no DIB section");
  {
    MemoryDC memory(dc);
    memory.Select(section.Get());
    if (!BitBlt(memory.Get(), 0, 0, width, height, dc, x, y, SRCCOPY)) return Fail("BitBlt failed");
    GdiFlush();
  }
  Pixels p;
  p.width = width;
  p.height = height;
  p.rgb.resize(static_cast<size_t>(width) * height);
  const auto* quad = static_cast<const uint8_t*>(bits);
  for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = {quad[4 * i + 2], quad[4 * i + 1], quad[4 * i]};
  return p;
}

}  // namespace

Pixels CaptureClient(HWND window) {
  RECT client = {};
  if (!GetClientRect(window, &client)) return Fail("no window");
  WindowDC dc(window);
  return CopyFrom(dc.Get(), 0, 0, client.right, client.bottom);
}

Pixels CaptureScreen() {
  WindowDC dc(nullptr);
  return CopyFrom(dc.Get(), 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

Pixels CaptureScreenArea(const RECT& area) {
  WindowDC dc(nullptr);
  return CopyFrom(dc.Get(), area.left, area.top, area.right - area.left, area.bottom - area.top);
}

uint32_t Field32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

uint16_t Field16(const std::string& bytes, size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, bytes.data() + at, 2);
  return v;
}

BmpFile ParseBmp(const std::string& b, BmpRead read) {
  BmpFile file;
  auto fail = [&file](const std::string& problem) {
    file = {};
    file.pixels.problem = problem;
    return file;
  };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return fail("not a BMP file (" + std::to_string(b.size()) + " bytes)");
  const uint32_t offset = Field32(b, 10), header = Field32(b, 14);
  const int width = static_cast<int>(Field32(b, 18));
  const int storedHeight = static_cast<int>(Field32(b, 22));
  const int height = storedHeight < 0 ? -storedHeight : storedHeight;
  file.bits = Field16(b, 28);
  if (Field32(b, 30) != BI_RGB || (file.bits != 8 && file.bits != 24) || width <= 0)
    return fail("unexpected BMP: " + std::to_string(file.bits) + " bits, compression " +
                std::to_string(Field32(b, 30)) + ", width " + std::to_string(width));
  const size_t stride = (static_cast<size_t>(width) * file.bits / 8 + 3) / 4 * 4;
  if (b.size() < offset + stride * height) return fail("BMP cut short");
  const size_t table = 14 + static_cast<size_t>(header);
  const size_t colours = file.bits == 8 ? (Field32(b, 46) ? Field32(b, 46) : 256) : 0;
  if (b.size() < table + 4 * colours) return fail("BMP colour table cut short");
  for (size_t i = 0; i < colours; ++i) {
    const size_t at = table + 4 * i;
    file.palette.push_back({static_cast<uint8_t>(b[at + 2]), static_cast<uint8_t>(b[at + 1]), static_cast<uint8_t>(b[at])});
  }

  if (Field32(b, 2) != b.size())
    file.layoutProblem = "file size field " + std::to_string(Field32(b, 2)) + " for " + std::to_string(b.size());
  else if (header < 40 || Field16(b, 26) != 1)
    file.layoutProblem = "unexpected header";
  else if (offset != table + 4 * colours)
    file.layoutProblem = "pixel data offset " + std::to_string(offset);
  else if (Field32(b, 34) != 0 && Field32(b, 34) != stride * height)
    file.layoutProblem = "pixel data size " + std::to_string(Field32(b, 34));
  if (read == BmpRead::HeadersOnly) return file;

  Pixels& p = file.pixels;
  p.width = width;
  p.height = height;
  p.rgb.resize(static_cast<size_t>(width) * height);
  const size_t used = static_cast<size_t>(width) * file.bits / 8;
  for (int y = 0; y < height; ++y) {
    const size_t row = offset + stride * static_cast<size_t>(storedHeight > 0 ? height - 1 - y : y);
    for (size_t pad = used; pad < stride; ++pad)
      if (b[row + pad] != 0 && file.layoutProblem.empty()) file.layoutProblem = "a row padded with other than zero bytes";
    for (int x = 0; x < width; ++x) {
      Rgb& out = p.rgb[static_cast<size_t>(y) * width + x];
      if (file.bits == 24) {
        const size_t at = row + 3 * static_cast<size_t>(x);
        out = {static_cast<uint8_t>(b[at + 2]), static_cast<uint8_t>(b[at + 1]), static_cast<uint8_t>(b[at])};
      } else {
        const int index = static_cast<uint8_t>(b[row + x]);
        file.indices.push_back(index);
        out = index < static_cast<int>(colours) ? file.palette[index] : Rgb{-999, -999, -999};
      }
    }
  }
  return file;
}

Pixels ReadBmpFile(const std::string& path) {
  BmpFile file = ParseBmp(ReadBytes(path));
  if (!file.pixels.problem.empty()) return Fail(file.pixels.problem + ": " + path);
  return file.pixels;
}

Pixels ReadPpmFile(const std::string& path) {
  const std::string b = ReadBytes(path);
  std::istringstream in(b);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255) return Fail("not a P6 PPM file: " + path);
  const size_t start = static_cast<size_t>(in.tellg()) + 1;  // one blank after maxval
  if (b.size() < start + 3 * static_cast<size_t>(width) * height) return Fail("PPM cut short: " + path);
  Pixels p;
  p.width = width;
  p.height = height;
  p.rgb.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < p.rgb.size(); ++i)
    p.rgb[i] = {static_cast<uint8_t>(b[start + 3 * i]), static_cast<uint8_t>(b[start + 3 * i + 1]),
                static_cast<uint8_t>(b[start + 3 * i + 2])};
  return p;
}

int NearestSource(int d, int from, int to) {
  return static_cast<int>((2 * static_cast<int64_t>(d) + 1) * from / (2 * static_cast<int64_t>(to)));
}

namespace {

// The candidates of one destination position for a picked stretch: the
// source pixel under its centre and, where that centre lies within a
// quarter pixel of a border, the neighbour across it.
void PickedCandidates(int d, int from, int to, int out[2]) {
  out[0] = out[1] = NearestSource(d, from, to);
  const int64_t fraction = (2 * static_cast<int64_t>(d) + 1) * from % (2 * static_cast<int64_t>(to));
  if (fraction * 4 < 2 * static_cast<int64_t>(to) && out[0] > 0) out[1] = out[0] - 1;
  if (fraction * 4 > 6 * static_cast<int64_t>(to) && out[0] + 1 < from) out[1] = out[0] + 1;
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool Picked(const Rgb& got, const Pixels& source, int dx, int dy, int w, int h, int tolerance) {
  int sx[2], sy[2];
  PickedCandidates(dx, source.width, w, sx);
  PickedCandidates(dy, source.height, h, sy);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (Near(got, source.At(sx[j], sy[i]), tolerance)) return true;
  return false;
}

// Whether each channel of got lies within the range of the source pixels
// of columns [x0, x1] and rows [y0, y1] (clipped to the source).
bool WithinRange(const Rgb& got, const Pixels& source, int x0, int x1, int y0, int y1, int tolerance) {
  Rgb low = {255, 255, 255}, high = {0, 0, 0};
  for (int y = std::max(y0, 0); y <= std::min(y1, source.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, source.width - 1); ++x) {
      const Rgb& c = source.At(x, y);
      low = {std::min(low.r, c.r), std::min(low.g, c.g), std::min(low.b, c.b)};
      high = {std::max(high.r, c.r), std::max(high.g, c.g), std::max(high.b, c.b)};
    }
  auto within = [tolerance](int v, int lo, int hi) { return v >= lo - tolerance && v <= hi + tolerance; };
  return within(got.r, low.r, high.r) && within(got.g, low.g, high.g) && within(got.b, low.b, high.b);
}

bool Blended(const Rgb& got, const Pixels& source, int dx, int dy, int w, int h, int tolerance) {
  const int cx = NearestSource(dx, source.width, w), cy = NearestSource(dy, source.height, h);
  return WithinRange(got, source, cx - 1, cx + 1, cy - 1, cy + 1, tolerance);
}

// The source pixels [first, last] that destination d's area covers, of a
// stretch of from pixels to to.
void CoveredSource(int d, int from, int to, int& first, int& last) {
  first = static_cast<int>(int64_t{d} * from / to);
  last = static_cast<int>((int64_t{d + 1} * from + to - 1) / to) - 1;
}

bool Averaged(const Rgb& got, const Pixels& source, int dx, int dy, int w, int h, int tolerance) {
  int x0, x1, y0, y1;
  CoveredSource(dx, source.width, w, x0, x1);
  CoveredSource(dy, source.height, h, y0, y1);
  return WithinRange(got, source, x0, x1, y0, y1, tolerance);
}

}  // namespace

int CountStretchMismatches(const Pixels& shot, int x, int y, int w, int h, const Pixels& source, Stretch stretch,
                           int tolerance, std::string* first) {
  if (shot.width < x + w || shot.height < y + h || source.width <= 0) {
    if (first) *first = "area outside the picture read back";
    return w * h;
  }
  int mismatches = 0;
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      const Rgb& got = shot.At(x + dx, y + dy);
      const bool ok = stretch == Stretch::Picked    ? Picked(got, source, dx, dy, w, h, tolerance)
                      : stretch == Stretch::Blended ? Blended(got, source, dx, dy, w, h, tolerance)
                                                    : Averaged(got, source, dx, dy, w, h, tolerance);
      if (!ok) {
        if (mismatches == 0 && first) {
          const int sx = NearestSource(dx, source.width, w), sy = NearestSource(dy, source.height, h);
          std::ostringstream text;
          text << "at (" << x + dx << ", " << y + dy << "): " << got << ", nearest source pixel (" << sx << ", " << sy
               << ") " << source.At(sx, sy);
          *first = text.str();
        }
        ++mismatches;
      }
    }
  }
  return mismatches;
}
