#include "core/pictures/exif_orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/pictures/jpeg_image.h"
#include "support/captured_rows.h"
#include "support/format_fixtures.h"
#include "support/fixtures.h"
#include "support/screen.h"
#include "support/temp_folder.h"

namespace {

int OrientationOf(const std::string& bytes) {
  return ExifOrientationOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string Big16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string Little16(unsigned v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Little32(uint32_t v) { return Little16(v & 0xFFFF) + Little16(v >> 16); }

std::string Segment(uint8_t marker, const std::string& body) {
  return std::string("\xFF") + static_cast<char>(marker) + Big16(static_cast<unsigned>(body.size() + 2)) + body;
}

// A little-endian TIFF structure with one directory of the entries given.
struct Entry {
  unsigned tag, type;
  uint32_t count, value;
};
std::string Tiff(const std::vector<Entry>& entries, uint32_t directory = 8) {
  std::string tiff = "II" + Little16(42) + Little32(directory);
  tiff += Little16(static_cast<unsigned>(entries.size()));
  for (const Entry& e : entries) tiff += Little16(e.tag) + Little16(e.type) + Little32(e.count) + Little32(e.value);
  return tiff + Little32(0);
}

std::string Exif(const std::string& tiff) { return Segment(0xE1, std::string("Exif\0\0", 6) + tiff); }

const std::string kStart = "\xFF\xD8";
const std::string kJfif = Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const std::string kScan = Segment(0xDA, std::string("\x01\x01\0\0\x3F\0", 6)) + "\x12\x34";

// Hands the rows of a stored picture to sink, top row first.
void Feed(RowSink& sink, const PictureForm& form, const std::vector<std::string>& rows) {
  for (int y = 0; y < form.height; ++y) {
    const std::string& row = rows[static_cast<size_t>(y)];
    std::copy(row.begin(), row.end(), sink.Place(y));
    sink.Filled(y);
  }
}

}  // namespace

TEST(ExifOrientation, ReadsTheTagOfTheExifSegment) {
  const Entry width = {0x0100, 4, 1, 4000};
  auto orientation = [](uint32_t value) { return Entry{0x0112, 3, 1, value}; };
  // The same in big-endian order: "MM", 42, directory at 8, one entry.
  const std::string bigEndian6 = std::string("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
  struct Case {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"orientation 6, little-endian", kStart + Exif(Tiff({width, orientation(6)})) + kScan, 6},
      {"orientation 8 after a JFIF segment", kStart + kJfif + Exif(Tiff({orientation(8)})) + kScan, 8},
      {"orientation 6, big-endian", kStart + Exif(bigEndian6) + kScan, 6},
      {"orientation 3 after fill bytes", kStart + "\xFF\xFF" + Exif(Tiff({orientation(3)})) + kScan, 3},
      {"each of 1 to 8: 5", kStart + Exif(Tiff({orientation(5)})), 5},
      {"no Exif segment", kStart + kJfif + kScan, 1},
      {"an APP1 of XMP", kStart + Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>") + kScan, 1},
      {"no orientation entry", kStart + Exif(Tiff({width})) + kScan, 1},
      {"orientation 0", kStart + Exif(Tiff({orientation(0)})), 1},
      {"orientation 9", kStart + Exif(Tiff({orientation(9)})), 1},
      {"orientation as a LONG", kStart + Exif(Tiff({{0x0112, 4, 1, 6}})), 1},
      {"orientation counted twice", kStart + Exif(Tiff({{0x0112, 3, 2, 6}})), 1},
      {"the segment after the scan", kStart + kScan + Exif(Tiff({orientation(6)})), 1},
      {"no JPEG", "GIF89a" + Exif(Tiff({orientation(6)})), 1},
      {"a directory beyond the segment", kStart + Exif(Tiff({orientation(6)}, 4000)), 1},
      {"more entries counted than the segment holds",
       kStart + Exif("II" + Little16(42) + Little32(8) + Little16(60000) + Little16(0x0112) + Little16(3) +
                     Little32(1) + Little32(6)),
       6},
      {"a segment longer than the file", (kStart + Exif(Tiff({orientation(6)}))).substr(0, 30), 1},
      {"a byte order of neither kind", kStart + Exif("XX" + Tiff({orientation(6)}).substr(2)), 1},
      {"a segment length of 0", kStart + "\xFF\xE1" + std::string(2, '\0') + Tiff({orientation(6)}), 1},
      {"empty", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OrientationOf(c.bytes), c.expected);
  }
}

TEST(ExifOrientation, ReadsTheTagOfAFile) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ExifOrientationOfFile(FormatFixture("exif_" + std::to_string(n) + ".jpg")), n);
  }
  EXPECT_EQ(ExifOrientationOfFile(FixturePath("colour.jpg")), 1);
  TempFolder folder;
  EXPECT_EQ(ExifOrientationOfFile(folder / "missing.jpg"), 1);
}

TEST(ExifOrientation, TurnsTheRowsOfEachOrientation) {
  // A stored picture of 3 x 2 palette indices:
  //   a b c
  //   d e f
  PictureForm stored;
  stored.width = 3;
  stored.height = 2;
  stored.bitsPerPixel = 8;
  stored.palette.resize(256);
  struct Case {
    int orientation;
    bool holds;
    std::vector<std::string> shown;
  } cases[] = {
      {1, false, {"abc", "def"}},     {2, false, {"cba", "fed"}},     {3, true, {"fed", "cba"}},
      {4, true, {"def", "abc"}},      {5, true, {"ad", "be", "cf"}},  {6, true, {"da", "eb", "fc"}},
      {7, true, {"fc", "eb", "da"}},  {8, true, {"cf", "be", "ad"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    const PictureForm shown = OrientedForm(stored, c.orientation);
    CapturedRows target(shown);
    OrientedRows rows(target, stored, c.orientation);
    EXPECT_EQ(rows.Holds(), c.holds);
    EXPECT_EQ(rows.Form().width, static_cast<int>(c.shown[0].size()));
    EXPECT_EQ(rows.Form().height, static_cast<int>(c.shown.size()));
    Feed(rows, stored, {"abc", "def"});
    ASSERT_EQ(target.RowsFilled(), shown.height);
    // The captured colours are the palette's (all black): read the
    // indices back from the rows' bytes through a palette of their own.
    PictureForm labelled = shown;
    for (int i = 0; i < 256; ++i) labelled.palette[static_cast<size_t>(i)] = PaletteColour{0, 0, static_cast<uint8_t>(i), 0};
    CapturedRows relabelled(labelled);
    OrientedRows again(relabelled, stored, c.orientation);
    Feed(again, stored, {"abc", "def"});
    const Pixels picture = relabelled.Picture();
    ASSERT_EQ(picture.problem, "");
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x)
        EXPECT_EQ(picture.At(x, y).r, c.shown[static_cast<size_t>(y)][static_cast<size_t>(x)]) << x << "," << y;
  }
}

TEST(ExifOrientation, TurnsAPhotoAsImageMagickTurnsItUpright) {
  // The decoder's rows of the photo as stored (colour.jpg, of which each
  // exif_N.jpg is a copy with an Exif segment), turned by the orientation
  // each names: exact against the independent decoder's picture turned by
  // ImageMagick's -auto-orient.
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const std::string name = "exif_" + std::to_string(n);
    JpegImage jpeg;
    jpeg.LoadFromFile(FixturePath("colour.jpg"));
    jpeg.StartDecode(24);
    const int orientation = ExifOrientationOfFile(FormatFixture(name + ".jpg"));
    CapturedRows target(OrientedForm(jpeg.Form(), orientation));
    OrientedRows rows(target, jpeg.Form(), orientation);
    jpeg.FinishDecode(rows);
    const Pixels reference = ParseBmp(ReadBytes(FormatFixture(name + ".ref.bmp"))).pixels;
    EXPECT_EQ(MaxChannelDifference(target.Picture(), reference), 0);
  }
}

TEST(ExifOrientation, HoldsAPictureOnlyWithinTheBound) {
  // 600 MB of true colour: mirrored it streams, turned it would be held
  // beside the target's copy.
  PictureForm huge;
  huge.width = 20000;
  huge.height = 10000;
  huge.bitsPerPixel = 24;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    CapturedRows target(PictureForm{});
    const Failure failure = FailureThrownBy([&] { OrientedRows rows(target, huge, orientation); });
    EXPECT_EQ(KindOf(failure), orientation <= 2 ? "none" : "EOutOfMemory");
    EXPECT_EQ(failure.Message(), orientation <= 2 ? "no failure" : "Out of memory");
  }
}

TEST(ExifOrientation, TurnsPicturesOfManyRowsAndColumnsInBothDepths) {
  // Sides of prime lengths: every pixel's colour names where it is stored
  // (true colour: red x, green y; palette: an index of both).
  struct Depth {
    int bits, width, height;
  } depths[] = {{24, 37, 23}, {8, 41, 19}};
  // The stored pixel that shows at (x, y), for a stored picture W x H.
  struct Turn {
    int orientation;
    int (*sx)(int x, int y, int W, int H);
    int (*sy)(int x, int y, int W, int H);
  } turns[] = {
      {1, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }},
      {2, [](int x, int, int W, int) { return W - 1 - x; }, [](int, int y, int, int) { return y; }},
      {3, [](int x, int, int W, int) { return W - 1 - x; }, [](int, int y, int, int H) { return H - 1 - y; }},
      {4, [](int x, int, int, int) { return x; }, [](int, int y, int, int H) { return H - 1 - y; }},
      {5, [](int, int y, int, int) { return y; }, [](int x, int, int, int) { return x; }},
      {6, [](int, int y, int, int) { return y; }, [](int x, int, int, int H) { return H - 1 - x; }},
      {7, [](int, int y, int W, int) { return W - 1 - y; }, [](int x, int, int, int H) { return H - 1 - x; }},
      {8, [](int, int y, int W, int) { return W - 1 - y; }, [](int x, int, int, int) { return x; }},
  };
  auto index = [](int x, int y) { return (x * 7 + y * 13) & 0xFF; };
  for (const Depth& d : depths) {
    PictureForm stored;
    stored.width = d.width;
    stored.height = d.height;
    stored.bitsPerPixel = d.bits;
    if (d.bits == 8)
      for (int i = 0; i < 256; ++i) stored.palette.push_back(PaletteColour{0, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 0});
    std::vector<std::string> rows;
    for (int y = 0; y < d.height; ++y) {
      std::string row;
      for (int x = 0; x < d.width; ++x) {
        if (d.bits == 8)
          row += static_cast<char>(index(x, y));
        else
          row += std::string{static_cast<char>(x ^ y), static_cast<char>(y), static_cast<char>(x)};  // blue, green, red
      }
      rows.push_back(row);
    }
    for (const Turn& t : turns) {
      SCOPED_TRACE(std::to_string(d.bits) + " bits, orientation " + std::to_string(t.orientation));
      const PictureForm shown = OrientedForm(stored, t.orientation);
      CapturedRows target(shown);
      OrientedRows turned(target, stored, t.orientation);
      Feed(turned, stored, rows);
      const Pixels picture = target.Picture();
      ASSERT_EQ(picture.problem, "");
      ASSERT_EQ(picture.width, OrientationSwapsSides(t.orientation) ? d.height : d.width);
      int wrong = 0;
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
          const int sx = t.sx(x, y, d.width, d.height), sy = t.sy(x, y, d.width, d.height);
          const int i = index(sx, sy);
          const Rgb want = d.bits == 8 ? Rgb{i, 255 - i, 0} : Rgb{sx, sy, sx ^ sy};
          if (!(picture.At(x, y) == want) && wrong++ == 0) ADD_FAILURE() << "first at " << x << "," << y;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

namespace {

// Takes rows in either order, as the wallpaper file does, and keeps the
// order they came in.
class EitherOrderRows : public RowSink {
 public:
  explicit EitherOrderRows(const PictureForm& form)
      : width_(form.width), rows_(static_cast<size_t>(form.height)) {}
  uint8_t* Place(int y) override {
    rows_[static_cast<size_t>(y)].assign(static_cast<size_t>(width_), '?');
    return reinterpret_cast<uint8_t*>(rows_[static_cast<size_t>(y)].data());
  }
  void Filled(int y) override { order_.push_back(y); }
  bool TakesRowsBottomUp() const override { return true; }
  const std::vector<std::string>& Rows() const { return rows_; }
  const std::vector<int>& Order() const { return order_; }

 private:
  int width_;
  std::vector<std::string> rows_;
  std::vector<int> order_;
};

}  // namespace

TEST(ExifOrientation, StreamsAPictureUpsideDownOrFlippedBottomRowFirstWhereTheTargetTakesIt) {
  // A stored picture of 3 x 3 palette indices:
  //   a b c
  //   d e f
  //   g h i
  PictureForm stored;
  stored.width = 3;
  stored.height = 3;
  stored.bitsPerPixel = 8;
  stored.palette.resize(256);
  struct Case {
    int orientation;
    bool holds;
    std::vector<int> order;
    std::vector<std::string> shown;
  } cases[] = {
      {1, false, {0, 1, 2}, {"abc", "def", "ghi"}}, {2, false, {0, 1, 2}, {"cba", "fed", "ihg"}},
      {3, false, {2, 1, 0}, {"ihg", "fed", "cba"}}, {4, false, {2, 1, 0}, {"ghi", "def", "abc"}},
      {5, true, {0, 1, 2}, {"adg", "beh", "cfi"}},  {6, true, {0, 1, 2}, {"gda", "heb", "ifc"}},
      {7, true, {0, 1, 2}, {"ifc", "heb", "gda"}},  {8, true, {0, 1, 2}, {"cfi", "beh", "adg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    EitherOrderRows target(OrientedForm(stored, c.orientation));
    OrientedRows rows(target, stored, c.orientation);
    EXPECT_EQ(rows.Holds(), c.holds);
    Feed(rows, stored, {"abc", "def", "ghi"});
    EXPECT_EQ(target.Order(), c.order);
    EXPECT_EQ(target.Rows(), c.shown);
  }
  // 600 MB of true colour streams upside down and flipped to such a
  // target: nothing is held.
  PictureForm huge;
  huge.width = 20000;
  huge.height = 10000;
  huge.bitsPerPixel = 24;
  for (int orientation : {3, 4}) {
    SCOPED_TRACE(orientation);
    EitherOrderRows target(PictureForm{});
    const Failure failure = FailureThrownBy([&] { OrientedRows rows(target, huge, orientation); });
    EXPECT_EQ(KindOf(failure), "none");
  }
}
