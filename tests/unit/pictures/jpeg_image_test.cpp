#include "core/pictures/jpeg_image.h"

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/pictures/bitmap.h"
#include "core/platform/failure.h"
#include "support/damaged_jpegs.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/jpeg_render_fixture.h"

TEST_F(RenderJpegTest, EmptyFileFailsWhenDecodedNotWhenLoaded) {
  JpegImage empty;
  ASSERT_NO_THROW(empty.LoadFromFile(FixturePath("empty.jpg")));
  Bitmap target;
  Failure failure = FailureThrownBy([&] { empty.Decode(target, 24); });
  EXPECT_EQ(FailureKindName(failure.Kind()), "EJPEG");
  EXPECT_EQ(failure.Message(), Code(JERR_INPUT_EMPTY));
  EXPECT_TRUE(target.Empty());

  // A file without a JPEG header fails at the load already, before the
  // bitmap loses what it holds.
  for (const char* name : {"bitmap.jpg", "damaged.jpg"}) {
    JpegImage jpeg;
    EXPECT_EQ(FailureKindName(FailureThrownBy([&] { jpeg.LoadFromFile(FixturePath(name)); }).Kind()), "EJPEG") << name;
  }
  ASSERT_NO_THROW(Fit(FixturePath("colour.jpg"), 30, 20));
  EXPECT_EQ(FailureKindName(FailureThrownBy([&] { Fit(FixturePath("bitmap.jpg"), 30, 20); }).Kind()), "EJPEG");
  EXPECT_EQ(image_.Width(), 30);
}

// Why each failure means the picture cannot be shown, decided where it
// arises: no JPEG start and no other picture's is no picture; another
// picture's start (a bitmap under a JPEG name) is a kind the JPEG decoder
// does not show; data that break off are damaged; a file not there cannot
// be opened; a picture past the decode's bound is too large.
TEST_F(RenderJpegTest, EachFailureSaysWhyThePictureCannotBeShown) {
  const std::string text = folder_ / "letter.jpg";
  WriteBytes(text, "This is a letter, not a picture.\r\n");
  const std::string huge = folder_ / "huge.jpg";
  WriteBytes(huge, JpegWithSize(ReadBytes(FixturePath("colour.jpg")), 60000, 60000));
  // The colour fixture's frame header made one of 12 bits per sample, and
  // one of the lossless process (SOF3): forms this libjpeg does not decode.
  std::string twelveBits, lossless;
  for (const std::string& segment : JpegSegments(ReadBytes(FixturePath("colour.jpg")))) {
    const bool frame = segment.size() > 4 && static_cast<unsigned char>(segment[1]) == 0xC0;
    twelveBits += frame ? segment.substr(0, 4) + '\x0C' + segment.substr(5) : segment;
    lossless += frame ? segment.substr(0, 1) + '\xC3' + segment.substr(2) : segment;
  }
  const std::string twelve = folder_ / "twelve.jpg", lossy = folder_ / "lossless.jpg";
  WriteBytes(twelve, twelveBits);
  WriteBytes(lossy, lossless);
  const struct {
    std::string path;
    PictureProblem problem;
  } cases[] = {
      {text, PictureProblem::NotAPicture},
      {twelve, PictureProblem::UnsupportedFormat},
      {lossy, PictureProblem::UnsupportedFormat},
      {FixturePath("bitmap.jpg"), PictureProblem::UnsupportedFormat},
      {FixturePath("damaged.jpg"), PictureProblem::Damaged},
      {FixturePath("empty.jpg"), PictureProblem::Damaged},
      {folder_ / "missing.jpg", PictureProblem::CannotOpen},
      {folder_ / "COM1.jpg", PictureProblem::CannotOpen},
      {huge, PictureProblem::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Failure failure = FailureThrownBy([&] { Fit(c.path, 30, 20); });
    EXPECT_TRUE(failure.OfPicture());
    EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(c.problem));
  }
}

namespace {

// The position of the first byte of the first scan's entropy-coded data.
size_t FirstScanData(const std::string& jpeg) {
  size_t at = 0;
  for (const std::string& segment : JpegSegments(jpeg)) {
    if (segment.size() > 4 && static_cast<unsigned char>(segment[1]) == 0xDA) {
      const size_t header = 2 + (static_cast<unsigned char>(segment[2]) << 8 | static_cast<unsigned char>(segment[3]));
      return at + header;
    }
    at += segment.size();
  }
  return std::string::npos;
}

// jpeg with bytes put in just before its end marker.
std::string BeforeEnd(const std::string& jpeg, const std::string& bytes) {
  return jpeg.substr(0, jpeg.size() - 2) + bytes + jpeg.substr(jpeg.size() - 2);
}

}  // namespace

// Data that end early, break off or make no sense mean rows missing or made
// up: libjpeg only warns of them, and such a picture is a damaged one,
// never shown half grey. A few bytes of padding before a marker, bytes
// before the end marker and bytes after it leave every row whole, and the
// picture shows.
TEST_F(RenderJpegTest, DataCutShortOrCorruptIsDamagedPaddingAndTrailingBytesAreNot) {
  const std::string colour = ReadBytes(FixturePath("colour.jpg"));
  const std::string progressive = ReadBytes(FixturePath("progressive.jpg"));
  const std::string restart = ReadBytes(FixturePath("restart.jpg"));
  struct Case {
    std::string name;
    std::string bytes;
  };
  std::vector<Case> damaged = {
      {"truncated", ReadBytes(FixturePath("truncated.jpg"))},
      {"progressive after three scans", ReadBytes(FixturePath("progressive_cut.jpg"))},
  };
  // Cut at a tenth, a half and nine tenths of the data, and just before
  // the end marker (every row there, the file still ends early).
  for (const auto& [name, jpeg] : {std::pair{"baseline", colour}, {"progressive", progressive}, {"restart", restart}}) {
    const size_t data = FirstScanData(jpeg);
    ASSERT_NE(data, std::string::npos) << name;
    for (int tenths : {1, 5, 9})
      damaged.push_back({std::string(name) + " cut at " + std::to_string(tenths) + "/10",
                         jpeg.substr(0, data + (jpeg.size() - data) * tenths / 10)});
    damaged.push_back({std::string(name) + " without its end marker", jpeg.substr(0, jpeg.size() - 2)});
  }
  // The middle of the data gone, the end marker kept: a premature end of
  // the scan's data segment.
  const size_t data = FirstScanData(restart);
  damaged.push_back({"hit marker", restart.substr(0, data + 100) + restart.substr(restart.size() - 2)});
  // A run of one bits is no Huffman code.
  std::string badCode = colour;
  const size_t middle = FirstScanData(colour) + (colour.size() - FirstScanData(colour)) / 2;
  for (size_t i = 0; i < 32; i += 2) badCode.replace(middle + i, 2, "\xFF\x00", 2);
  damaged.push_back({"bad Huffman code", badCode});
  // A restart marker out of its order.
  std::string resync = restart;
  const size_t marker = resync.find("\xFF\xD0", data);
  ASSERT_NE(marker, std::string::npos);
  resync[marker + 1] = '\xD4';
  damaged.push_back({"restart out of order", resync});
  // Bytes left over after the data of a restart interval: more than any
  // padding, data the decoder did not take.
  const size_t interval = restart.find("\xFF\xD0", data);
  damaged.push_back({"data left over before a restart marker",
                     restart.substr(0, interval) + std::string(200, '\x55') + restart.substr(interval)});

  const std::vector<Case> shown = {
      {"padding before a restart marker", restart.substr(0, interval) + std::string(4, '\x55') + restart.substr(interval)},
      {"padding before the end", BeforeEnd(colour, std::string(4, '\0'))},
      // As drones and phones leave their own data: after every scan.
      {"a trailer before the end", BeforeEnd(colour, std::string(3000, '\x55'))},
      {"bytes after the end", colour + std::string(1000, '\x55')},
      {"another picture after the end", colour + progressive},
  };

  const std::string path = folder_ / "photo.jpg";
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.bytes);
    for (bool convert : {true, false}) {
      const Failure failure = FailureThrownBy([&] { Render(path, 30, 20, convert); });
      EXPECT_EQ(FailureKindName(failure.Kind()), "EJPEG") << failure.Message();
      EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(PictureProblem::Damaged));
    }
    EXPECT_FALSE(PathExists(WallpaperPath()));
  }
  for (const Case& c : shown) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.bytes);
    for (bool convert : {true, false}) EXPECT_NO_THROW(Render(path, 30, 20, convert));
  }
}

// The test pictures of libjpeg-turbo itself decode without a damaging
// warning (one is of 12 bits per sample, which this libjpeg does not take).
TEST_F(RenderJpegTest, TheLibrarysOwnTestPicturesShow) {
  for (const char* name : {"testorig.jpg", "testimgint.jpg", "testimgari.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_NO_THROW(Fit(std::string(MURIVO_JPEG_TEST_IMAGES) + "/" + name, 30, 20));
    EXPECT_NO_THROW(ConvertPath(std::string(MURIVO_JPEG_TEST_IMAGES) + "/" + name));
  }
  const Failure twelve = FailureThrownBy([&] { Fit(std::string(MURIVO_JPEG_TEST_IMAGES) + "/testorig12.jpg", 30, 20); });
  EXPECT_EQ(static_cast<int>(twelve.Problem()), static_cast<int>(PictureProblem::UnsupportedFormat));
}
