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
