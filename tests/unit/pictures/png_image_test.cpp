#include "core/pictures/png_image.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/win_handles.h"
#include "support/captured_rows.h"
#include "support/container_bytes.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/peak_memory.h"
#include "support/screen.h"
#include "support/temp_folder.h"

namespace {

Pixels DecodePng(const std::string& path, COLORREF background = kFixtureDesktop) {
  PngImage png;
  png.LoadFromFile(path);
  return DecodeRows(png, 24, background);
}


// A true-colour picture of 200 x 100 pixels that hardly compresses: its
// data span several blocks of the file.
std::string NoisyPng() {
  std::string raw;
  uint32_t state = 12345;
  for (int y = 0; y < 100; ++y) {
    raw += '\0';
    for (int i = 0; i < 600; ++i) {
      state = state * 1103515245u + 12345u;
      raw += static_cast<char>(state >> 24);
    }
  }
  return MakePng(200, 100, 8, 2, Deflated(raw));
}

}  // namespace

TEST(PngImage, DecodesEveryKindOfFileAsImageMagickDoes) {
  // Exact with the same libpng; 16-bit samples within 1, where the
  // reduction to 8 bits and the laying over the background round apart.
  struct Case {
    const char* name;
    int width, height;
    bool interlaced;
    int tolerance;
  } cases[] = {
      {"png_rgb", 64, 48, false, 0},          {"png_rgba", 64, 48, false, 0},
      {"png_grey", 61, 45, false, 0},         {"png_grey2", 61, 45, false, 0},
      {"png_grey_alpha", 64, 48, false, 0},   {"png_palette", 64, 48, false, 0},
      {"png_palette_trns", 64, 48, false, 0}, {"png_16bit", 64, 48, false, 1},
      {"png_16bit_alpha", 64, 48, false, 1},  {"png_interlaced", 64, 48, true, 0},
      {"png_interlaced_rgba", 64, 48, true, 0}, {"png_interlaced_grey", 61, 45, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngImage png;
    ASSERT_NO_THROW(png.LoadFromFile(FormatFixture(std::string(c.name) + ".png")));
    EXPECT_EQ(png.Width(), c.width);
    EXPECT_EQ(png.Height(), c.height);
    EXPECT_EQ(png.Interlaced(), c.interlaced);
    Pixels ours;
    ASSERT_NO_THROW(ours = DecodeRows(png, 32, kFixtureDesktop));
    EXPECT_EQ(png.Form().bitsPerPixel, 24);
    EXPECT_FALSE(png.Decoding());
    EXPECT_LE(MaxChannelDifference(ours, FormatReference(c.name)), c.tolerance);
  }
}

TEST(PngImage, GivesTrueColourRowsOnAPaletteScreenToo) {
  PngImage png;
  png.LoadFromFile(FormatFixture("png_palette.png"));
  const Pixels ours = DecodeRows(png, 8, kFixtureDesktop);
  EXPECT_EQ(png.Form().bitsPerPixel, 24);
  EXPECT_EQ(MaxChannelDifference(ours, FormatReference("png_palette")), 0);
}

TEST(PngImage, LaysTransparencyOverTheBackgroundGiven) {
  // png_rgba: columns 0-7 transparent, rows 8-15 opaque; (9, 2) is
  // (38, 10, 30) at alpha 89.
  struct Case {
    int x, y;
    Rgb overBlack, overWhite;
  } cases[] = {
      {0, 0, {0, 0, 0}, {255, 255, 255}},
      {8, 8, {34, 40, 30}, {34, 40, 30}},
      {9, 2, {13, 3, 10}, {179, 169, 176}},
  };
  const Pixels overBlack = DecodePng(FormatFixture("png_rgba.png"), RGB(0, 0, 0));
  const Pixels overWhite = DecodePng(FormatFixture("png_rgba.png"), RGB(255, 255, 255));
  ASSERT_EQ(overBlack.problem, "");
  ASSERT_EQ(overWhite.problem, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(overBlack.At(c.x, c.y), c.overBlack);
    EXPECT_EQ(overWhite.At(c.x, c.y), c.overWhite);
  }
}

TEST(PngImage, RefusesAPictureBeyondTheBoundsFromItsHeader) {
  // Each file is under 1 KB: its header claims the size, its data are a
  // few zero rows. The refusal comes before any row is asked for.
  struct Case {
    const char* name;
    uint32_t width, height;
    int depth, colourType;
  } cases[] = {
      {"60000 x 60000 true colour", 60000, 60000, 8, 2},
      {"a line of a million pixels, a million lines", 1000000, 1000000, 8, 0},
      {"16-bit with alpha, 12000 x 12000 (1.1 GB inflated)", 12000, 12000, 16, 6},
      {"grey, 14000 x 14000", 14000, 14000, 8, 0},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "claimed.png";
    WriteBytes(path, MakePng(c.width, c.height, c.depth, c.colourType, Deflated(ZeroRows(64, 4))));
    ASSERT_LT(ReadBytes(path).size(), 1024u);
    PngImage png;
    ASSERT_NO_THROW(png.LoadFromFile(path));
    EXPECT_EQ(static_cast<uint32_t>(png.Width()), c.width);
    const Failure failure = FailureThrownBy([&] { png.StartDecode(24, kFixtureDesktop); });
    EXPECT_EQ(KindOf(failure), "EPNG");
    EXPECT_EQ(failure.Message(), "PNG error: picture too large");
    EXPECT_FALSE(png.Decoding());
  }
}

TEST(PngImage, DecodesAPictureAtTheBoundsOfWhatAFewKilobytesInflateTo) {
  // 10000 x 10000 grey zeros: 100 MB inflated from 100 KB, within the
  // bound, a black picture.
  TempFolder folder;
  const std::string path = folder / "zeros.png";
  WriteBytes(path, MakePng(10000, 10000, 8, 0, Deflated(ZeroRows(10000, 10000))));
  ASSERT_LT(ReadBytes(path).size(), 200'000u);
  PngImage png;
  png.LoadFromFile(path);
  png.StartDecode(24, kFixtureDesktop);
  class Check : public RowSink {
   public:
    uint8_t* Place(int) override { return row_.data(); }
    void Filled(int) override {
      ++rows;
      for (uint8_t value : row_) nonBlack += value != 0;
      row_.assign(row_.size(), 0xAB);
    }
    std::vector<uint8_t> row_ = std::vector<uint8_t>(30000, 0xAB);
    int rows = 0;
    size_t nonBlack = 0;
  } sink;
  png.FinishDecode(sink);
  EXPECT_EQ(sink.rows, 10000);
  EXPECT_EQ(sink.nonBlack, 0u);
}

TEST(PngImage, SkipsACompressedTextThatInflatesBeyondItsBound) {
  // A zTXt chunk of 200 MB of text in 200 KB: the picture shows without it.
  const std::string text = "Comment" + std::string(1, '\0') + std::string(1, '\0') +
                           Deflated(std::string(200u << 20, 'a'));
  const std::string picture = Deflated(std::string("\0\x10\0\x40", 4));
  TempFolder folder;
  const std::string path = folder / "text_bomb.png";
  WriteBytes(path, MakePng(1, 2, 8, 0, picture, PngChunk("zTXt", text)));
  Pixels ours;
  ASSERT_NO_THROW(ours = DecodePng(path));
  ASSERT_EQ(ours.problem, "");
  EXPECT_EQ(ours.At(0, 0), (Rgb{0x10, 0x10, 0x10}));
  EXPECT_EQ(ours.At(0, 1), (Rgb{0x40, 0x40, 0x40}));
}


// A chunk the picture does not need is passed over as it is read, never
// held: a text chunk or a suggested palette of 400 MB (libpng would hold
// it whole, its length beyond the chunk bound being only a warning) costs
// the decode no memory, and the picture shows. The file is sparse: its 400 MB of zeros
// take no room on the disk. Each chunk in a process of its own, whose
// peak no other case has raised.
class LongChunk : public testing::TestWithParam<const char*> {};

TEST_P(LongChunk, IsNeverHeld) {
  const std::string picture = Deflated(std::string("\0\x10\0\x40", 4));
  const uint32_t length = 400u << 20;
  const char* type = GetParam();
  TempFolder folder;
  const std::string path = folder / "long_chunk.png";
  const std::string png = MakePng(1, 2, 8, 0, picture);
  const size_t data = png.find("IDAT") - 4;
  {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    // The signature, the header, the chunk's length and type; its zeros
    // and its CRC (wrong, as a damaged chunk's) are a hole and 4 bytes.
    const std::string head = png.substr(0, data) + BigEndian(length) + type;
    const std::string tail = std::string(4, '\0') + png.substr(data);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), head.data(), static_cast<DWORD>(head.size()), &written, nullptr));
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(head.size()) + length;
    ASSERT_TRUE(SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN));
    ASSERT_TRUE(WriteFile(file.Get(), tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr));
  }
  const uint64_t before = PeakWorkingSetBytes();
  Pixels ours;
  ASSERT_NO_THROW(ours = DecodePng(path));
  EXPECT_LT(PeakWorkingSetBytes() - before, uint64_t{64} << 20);
  ASSERT_EQ(ours.problem, "");
  EXPECT_EQ(ours.At(0, 1), (Rgb{0x40, 0x40, 0x40}));
}

INSTANTIATE_TEST_SUITE_P(PngImage, LongChunk, testing::Values("tEXt", "zTXt", "iTXt", "sPLT"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(PngImage, DamagedOrTruncatedFilesArePngErrors) {
  const std::string good = NoisyPng();
  ASSERT_GT(good.size(), 60000u);
  const size_t idat = good.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::string flippedData = good;
  flippedData[idat + 40] = static_cast<char>(flippedData[idat + 40] ^ 0x10);
  std::string flippedHeader = good;
  flippedHeader[18] = static_cast<char>(flippedHeader[18] ^ 0x01);
  // A data stream that is no zlib stream, its chunk's CRC right.
  const std::string notDeflate = MakePng(4, 4, 8, 2, std::string(40, '\x77'));
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // exact where it is ours, else only the kind's words
  } cases[] = {
      {"empty", "", "PNG error: the file ends early"},
      {"signature only", good.substr(0, 8), "PNG error: the file ends early"},
      {"cut in the header", good.substr(0, 20), "PNG error: the file ends early"},
      {"cut after the header", good.substr(0, 33), "PNG error: the file ends early"},
      {"cut in the data", good.substr(0, idat + 100), "PNG error: the file ends early"},
      {"cut before the data's checksum", good.substr(0, good.size() - 14), "PNG error: the file ends early"},
      {"a bit flipped in the data", flippedData, "PNG error: "},
      {"a bit flipped in the header", flippedHeader, "PNG error: "},
      {"data that are no zlib stream", notDeflate, "PNG error: "},
      {"text", "This is no picture, only text.", "PNG error: "},
      {"a JPEG", ReadBytes(FixturePath("colour.jpg")), "PNG error: "},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / "damaged.png";
    WriteBytes(path, c.bytes);
    const Failure failure = FailureThrownBy([&] { DecodePng(path); });
    EXPECT_EQ(KindOf(failure), "EPNG");
    EXPECT_EQ(failure.Message().rfind(c.message, 0), 0u) << failure.Message();
    EXPECT_GT(failure.Message().size(), std::string("PNG error: ").size()) << failure.Message();
  }
}

TEST(PngImage, StreamsARowAtATimeUnlessInterlaced) {
  // Cut in the middle of its data: the rows before the cut come out of a
  // file that is not interlaced before the failure; an interlaced file is
  // read whole when its decode starts.
  TempFolder folder;
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
    const std::string good = interlaced ? ReadBytes(FormatFixture("png_interlaced.png")) : NoisyPng();
    const std::string path = folder / "cut.png";
    WriteBytes(path, good.substr(0, good.size() * 2 / 3));
    PngImage png;
    png.LoadFromFile(path);
    const Failure atStart = FailureThrownBy([&] { png.StartDecode(24, kFixtureDesktop); });
    EXPECT_EQ(KindOf(atStart), interlaced ? "EPNG" : "none");
    if (interlaced) continue;
    CapturedRows rows(png.Form());
    const Failure atRows = FailureThrownBy([&] { png.FinishDecode(rows); });
    EXPECT_EQ(atRows.Message(), "PNG error: the file ends early");
    EXPECT_GT(rows.RowsFilled(), 50);
    EXPECT_LT(rows.RowsFilled(), 80);
    EXPECT_FALSE(png.Decoding());
  }
}

TEST(PngImage, AMissingFileCannotBeOpened) {
  TempFolder folder;
  PngImage png;
  const Failure failure = FailureThrownBy([&] { png.LoadFromFile(folder / "none.png"); });
  EXPECT_EQ(KindOf(failure), "EFOpenError");
  EXPECT_EQ(failure.Message(), "Cannot open file " + (folder / "none.png"));
}
