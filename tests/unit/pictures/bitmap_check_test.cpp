#include "core/pictures/bitmap_check.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/platform/failure.h"
#include "support/bmp_reference.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace {

void Put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A bitmap of the given size and depth with an information header of 40
// bytes, its palette (8 bits and less: all 2^bits colours) and its rows.
std::string MakeBitmap(int32_t width, int32_t height, int bits) {
  const uint32_t colours = bits <= 8 ? 1u << bits : 0;
  const uint32_t row = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
  const uint32_t absHeight = height < 0 ? -height : height;
  return BmpBytes({.width = width, .height = height, .bits = bits}, std::string(4 * colours, '\x5A'),
                  std::string(row * absHeight, '\x5A'));
}

std::string Changed(std::string bytes, size_t at, uint32_t value, int width = 4) {
  if (width == 2) Put16(bytes, at, value);
  else Put32(bytes, at, value);
  return bytes;
}

// The same picture under a core header of 12 bytes (16-bit sizes) with a
// palette of three-byte entries.
std::string MakeCoreBitmap(uint16_t width, uint16_t height, int bits) {
  const uint32_t colours = bits <= 8 ? 1u << bits : 0;
  const uint32_t row = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
  return BmpBytes({.width = width, .height = height, .bits = bits, .core = true}, std::string(3 * colours, '\x33'),
                  std::string(row * height, '\x33'));
}

enum class Verdict { kShown, kNoBitmap };

}  // namespace

TEST(CheckBitmapFile, PassesWholeBitmapsAndRefusesWhatTheirHeadersDoNotHold) {
  TempFolder folder;
  const std::string good = MakeBitmap(3, 2, 24);
  std::string rle = MakeBitmap(2, 2, 8);
  rle = Changed(rle, 30, BI_RLE8);
  rle = Changed(rle, 34, 8);
  const struct {
    const char* what;
    std::string bytes;
    Verdict verdict;
    // Why the picture cannot be shown, as its message says.
    PictureProblem problem = PictureProblem::None;
  } cases[] = {
      {"24 bits", good, Verdict::kShown},
      {"1 bit", MakeBitmap(17, 3, 1), Verdict::kShown},
      {"4 bits", MakeBitmap(5, 5, 4), Verdict::kShown},
      {"8 bits", MakeBitmap(7, 2, 8), Verdict::kShown},
      {"16 bits", MakeBitmap(3, 3, 16), Verdict::kShown},
      {"32 bits", MakeBitmap(2, 2, 32), Verdict::kShown},
      {"rows from the top", MakeBitmap(3, -2, 24), Verdict::kShown},
      {"a longer file", good + std::string(100, '\0'), Verdict::kShown},
      {"a palette of 3 colours used", Changed(MakeBitmap(2, 2, 8), 46, 3), Verdict::kShown},
      {"run lengths of 8 bits", rle, Verdict::kShown},
      {"core header", MakeCoreBitmap(4, 3, 24), Verdict::kShown},
      {"core header, 8 bits", MakeCoreBitmap(4, 3, 8), Verdict::kShown},
      {"65500 wide", MakeBitmap(65500, 1, 1), Verdict::kShown},
      {"the true-colour bound", MakeBitmap(8192, 21845, 1), Verdict::kShown},
      {"empty", "", Verdict::kNoBitmap, PictureProblem::NotAPicture},
      {"text", "This is a text file and no picture at all.\r\n", Verdict::kNoBitmap, PictureProblem::NotAPicture},
      {"BM alone", "BM", Verdict::kNoBitmap, PictureProblem::Damaged},
      {"file header alone", good.substr(0, 14), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"info header cut", good.substr(0, 40), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"one pixel byte short", good.substr(0, good.size() - 1), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"no pixels", good.substr(0, 54), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"a PNG picture", std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, '\0'), Verdict::kNoBitmap,
       PictureProblem::UnsupportedFormat},
      {"bm in lower case", Changed(good, 0, 'b' | 'm' << 8, 2), Verdict::kNoBitmap, PictureProblem::NotAPicture},
      {"header size 41", Changed(good, 14, 41), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"header size 0", Changed(good, 14, 0), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"30000 x 30000", Changed(Changed(good, 18, 30000), 22, 30000), Verdict::kNoBitmap, PictureProblem::TooLarge},
      {"width 0", Changed(good, 18, 0), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"height 0", Changed(good, 22, 0), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"negative width", Changed(good, 18, static_cast<uint32_t>(-3)), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"65501 wide", Changed(MakeBitmap(65500, 1, 1), 18, 65501), Verdict::kNoBitmap, PictureProblem::TooLarge},
      {"beyond the true-colour bound", MakeBitmap(8192, 21846, 1), Verdict::kNoBitmap, PictureProblem::TooLarge},
      {"two planes", Changed(good, 26, 2, 2), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"depth 0", Changed(good, 28, 0, 2), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"depth 7", Changed(good, 28, 7, 2), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"depth 48", Changed(good, 28, 48, 2), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"a JPEG inside", Changed(good, 30, BI_JPEG), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"unknown compression", Changed(good, 30, 9), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"run lengths of 8 bits at 24", Changed(good, 30, BI_RLE8), Verdict::kNoBitmap, PictureProblem::UnsupportedFormat},
      {"run lengths, no length", Changed(rle, 34, 0), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"run lengths longer than the file", Changed(rle, 34, 5000), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"pixels past the end", Changed(good, 10, 60), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"pixels inside the header", Changed(good, 10, 20), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"palette cut", MakeBitmap(2, 2, 8).substr(0, 54 + 100), Verdict::kNoBitmap, PictureProblem::Damaged},
      {"core header cut short", MakeCoreBitmap(4, 3, 24).substr(0, 40), Verdict::kNoBitmap, PictureProblem::Damaged},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder / ("case" + std::to_string(++n) + ".bmp");
    WriteBytes(path, c.bytes);
    if (c.verdict == Verdict::kShown) {
      EXPECT_NO_THROW(CheckBitmapFile(path));
      continue;
    }
    try {
      CheckBitmapFile(path);
      ADD_FAILURE() << "passed";
    } catch (const Failure& failure) {
      EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
      EXPECT_EQ(failure.Message(), "I/O error 13");
      EXPECT_TRUE(failure.OfPicture());
      EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(c.problem));
    }
  }
}

// What is not a file is never read: a folder, a device, a file not there.
TEST(CheckBitmapFile, WhatIsNoFileCannotBeOpened) {
  TempFolder folder;
  CreateDirectoryA((folder / "folder.bmp").c_str(), nullptr);
  for (const std::string& path :
       {folder / "folder.bmp", folder / "NUL.bmp", folder / "LPT1.bmp", std::string("AUX"),
        std::string("\\\\.\\PhysicalDrive0"), folder / "missing.bmp", folder / "*.bmp"}) {
    SCOPED_TRACE(path);
    try {
      CheckBitmapFile(path);
      ADD_FAILURE() << "passed";
    } catch (const Failure& failure) {
      EXPECT_EQ(FailureKindName(failure.Kind()), "EFOpenError");
      EXPECT_EQ(failure.Message(), "Cannot open file " + path);
      EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(PictureProblem::CannotOpen));
    }
  }
}
