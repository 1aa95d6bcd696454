#include "support/damaged_jpegs.h"

#include <cstdint>
#include <random>
#include <stdexcept>

#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace {
uint8_t Byte(const std::string& bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }
}  // namespace

std::vector<std::string> JpegSegments(const std::string& jpeg) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at + 1 < jpeg.size()) {
    const uint8_t marker = Byte(jpeg, at + 1);
    size_t end = at + 2;
    if (marker != 0xD9 && marker != 0xD8 && at + 3 < jpeg.size())
      end += static_cast<size_t>(Byte(jpeg, at + 2) << 8 | Byte(jpeg, at + 3));
    if (marker == 0xDA) {  // entropy data run up to the next marker that is no stuffing or restart
      while (end + 1 < jpeg.size() &&
             !(Byte(jpeg, end) == 0xFF && Byte(jpeg, end + 1) != 0 &&
               (Byte(jpeg, end + 1) < 0xD0 || Byte(jpeg, end + 1) > 0xD7)))
        ++end;
    }
    out.push_back(jpeg.substr(at, end - at));
    at = end;
  }
  return out;
}

std::string JpegWithScans(int scans, const std::string& fixture) {
  const std::vector<std::string> parts = JpegSegments(ReadBytes(FixturePath(fixture)));
  int have = 0;
  for (const std::string& s : parts)
    if (Byte(s, 1) == 0xDA) ++have;
  if (have <= 2) throw std::runtime_error(fixture + " is not a file of several scans");
  // The first scan (the DC coefficients' first bits) again and again after
  // itself: its data decode alike each time, so that only the progression
  // is bogus, never the data.
  std::string out;
  bool repeated = false;
  for (const std::string& s : parts) {
    out += s;
    if (Byte(s, 1) == 0xDA && !repeated) {
      for (int i = have; i < scans; ++i) out += s;
      repeated = true;
    }
  }
  return out;
}

std::string JpegWithSize(const std::string& jpeg, int width, int height) {
  std::string out = jpeg;
  for (size_t at = 0; at + 9 < out.size(); ++at) {
    const uint8_t marker = Byte(out, at + 1);
    if (Byte(out, at) == 0xFF && (marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA)) {
      out[at + 5] = static_cast<char>(height >> 8);
      out[at + 6] = static_cast<char>(height & 0xFF);
      out[at + 7] = static_cast<char>(width >> 8);
      out[at + 8] = static_cast<char>(width & 0xFF);
      return out;
    }
  }
  throw std::runtime_error("no frame header");
}

std::vector<DamagedJpeg> DamagedJpegCorpus() {
  std::vector<DamagedJpeg> corpus;
  for (const char* name : {"colour", "progressive", "grey"}) {
    const std::string base = ReadBytes(FixturePath(std::string(name) + ".jpg"));
    const size_t n = base.size();
    for (size_t i = 0; i < 160; ++i) {  // single bits, spread over headers and data
      std::string bytes = base;
      const size_t at = (i * 97 + i * i * 13 + 2) % n;
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << (i % 8)));
      corpus.push_back({std::string(name) + " bit " + std::to_string(at) + "." + std::to_string(i % 8), bytes});
    }
    for (size_t i = 0; i < 24; ++i) {  // runs of marker bytes and of zeros
      std::string bytes = base;
      const size_t at = (i * 211 + 20) % n;
      for (size_t k = at; k < at + 8 && k < n; ++k) bytes[k] = static_cast<char>(i % 2 ? 0xFF : 0x00);
      corpus.push_back({std::string(name) + " run " + std::to_string(at), bytes});
    }
    for (size_t length = 1; length < n; length += 1 + length / 8)
      corpus.push_back({std::string(name) + " cut " + std::to_string(length), base.substr(0, length)});
    for (auto [w, h] : {std::pair{65500, 65500}, {65500, 8}, {8, 65500}, {0, 48}, {64, 0}, {1, 1}})
      corpus.push_back({std::string(name) + " size " + std::to_string(w) + "x" + std::to_string(h),
                        JpegWithSize(base, w, h)});
  }
  corpus.push_back({"thousands of scans", JpegWithScans(3000)});
  return corpus;
}

std::vector<DamagedJpeg> FewDamagedJpegs() {
  std::vector<DamagedJpeg> few;
  std::mt19937 random(11);
  for (const char* fixture : {"colour.jpg", "progressive.jpg", "arithmetic.jpg"}) {
    const std::string base = ReadBytes(FixturePath(fixture));
    for (int i = 0; i < 8; ++i) {
      std::string bytes = base;
      for (int k = 0; k <= i % 3; ++k) bytes[random() % bytes.size()] ^= static_cast<char>(1 << (random() % 8));
      few.push_back({std::string(fixture) + " damaged " + std::to_string(i), bytes});
    }
    for (size_t cut : {size_t{2}, size_t{20}, base.size() / 3, base.size() - 2})
      few.push_back({std::string(fixture) + " cut at " + std::to_string(cut), base.substr(0, cut)});
  }
  return few;
}
