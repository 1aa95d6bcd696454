#include "core/jpeg_image.h"

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "core/bitmap.h"
#include "core/failure.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/jpeg_render_fixture.h"

TEST_F(RenderJpegTest, EmptyFileFailsWhenDecodedNotWhenLoaded) {
  JpegImage empty;
  ASSERT_NO_THROW(empty.LoadFromFile(FixturePath("empty.jpg")));
  Bitmap target;
  Failure failure = FailureOf([&] { empty.Decode(target, 24); });
  EXPECT_EQ(FailureKindName(failure.Kind()), "EJPEG");
  EXPECT_EQ(failure.Message(), Code(JERR_INPUT_EMPTY));
  EXPECT_TRUE(target.Empty());

  // A file without a JPEG header fails at the load already, before the
  // bitmap loses what it holds.
  for (const char* name : {"bitmap.jpg", "damaged.jpg"}) {
    JpegImage jpeg;
    EXPECT_EQ(FailureKindName(FailureOf([&] { jpeg.LoadFromFile(FixturePath(name)); }).Kind()), "EJPEG") << name;
  }
  ASSERT_NO_THROW(Fit(FixturePath("colour.jpg"), 30, 20));
  EXPECT_EQ(FailureKindName(FailureOf([&] { Fit(FixturePath("bitmap.jpg"), 30, 20); }).Kind()), "EJPEG");
  EXPECT_EQ(image_.Width(), 30);
}
