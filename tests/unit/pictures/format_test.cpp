#include "core/pictures/format.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform/failure.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace {

PictureFormat FormatOf(const std::string& bytes) {
  return PictureFormatOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(PictureFormat, TellsTheFormatByTheFirstBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    PictureFormat format;
  } cases[] = {
      {"JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), PictureFormat::Jpeg},
      {"JPEG without JFIF", std::string("\xFF\xD8\xFF\xDB\0\x43", 6), PictureFormat::Jpeg},
      {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), PictureFormat::Png},
      {"GIF 87a", "GIF87a\x40\0\x30\0", PictureFormat::Gif},
      {"GIF 89a", "GIF89a\x40\0\x30\0", PictureFormat::Gif},
      {"WebP", std::string("RIFF\x24\0\0\0WEBPVP8 ", 16), PictureFormat::Webp},
      {"BMP", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0", 16), PictureFormat::Bmp},
      {"empty", "", PictureFormat::Unknown},
      {"the start of a JPEG only", "\xFF\xD8", PictureFormat::Unknown},
      {"a PNG cut in its signature", "\x89PNG\r\n", PictureFormat::Unknown},
      {"a PNG signature damaged by a text transfer", "\x89PNG\n\x1A\n\0\0\0\x0D", PictureFormat::Unknown},
      {"GIF of no known version", "GIF88a\x40\0\x30\0", PictureFormat::Unknown},
      {"RIFF of another kind", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), PictureFormat::Unknown},
      {"two letters BM and nothing more", "BM", PictureFormat::Unknown},
      {"text", "This is no picture.", PictureFormat::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatOf(c.bytes), c.format);
  }
}

TEST(PictureFormat, ReadsAFileByWhatItHoldsWhateverItsName) {
  // Pictures under the names of other formats, as downloads leave them.
  struct Case {
    const char* fixture;
    const char* name;
    PictureFormat format;
  } cases[] = {
      {"formats\\png_rgb.png", "png as.jpg", PictureFormat::Png},
      {"colour.jpg", "jpeg as.png", PictureFormat::Jpeg},
      {"picture.bmp", "bitmap as.jpg", PictureFormat::Bmp},
      {"formats\\gif_still.gif", "gif as.bmp", PictureFormat::Gif},
      {"formats\\webp_lossy.webp", "webp as.jpeg", PictureFormat::Webp},
      {"damaged.jpg", "damaged.jpg", PictureFormat::Unknown},
      {"empty.jpg", "empty.png", PictureFormat::Unknown},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = ReadBytes(FixturePath(c.fixture));
    ASSERT_TRUE(PathExists(FixturePath(c.fixture)));
    WriteBytes(folder / c.name, bytes);
    EXPECT_EQ(PictureFormatOfFile(folder / c.name), c.format);
  }
  WriteBytes(folder / "text.png", "This is no picture, only text.");
  EXPECT_EQ(PictureFormatOfFile(folder / "text.png"), PictureFormat::Unknown);
}

TEST(PictureFormat, AFileThatCannotBeOpenedIsAFailure) {
  TempFolder folder;
  try {
    PictureFormatOfFile(folder / "missing.png");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(FailureKindName(failure.Kind()), "EFOpenError");
    EXPECT_EQ(failure.Message(), "Cannot open file " + (folder / "missing.png"));
  }
}

TEST(PictureFormat, NamesEachFormat) {
  EXPECT_STREQ(PictureFormatName(PictureFormat::Jpeg), "JPEG");
  EXPECT_STREQ(PictureFormatName(PictureFormat::Png), "PNG");
  EXPECT_STREQ(PictureFormatName(PictureFormat::Gif), "GIF");
  EXPECT_STREQ(PictureFormatName(PictureFormat::Webp), "WebP");
  EXPECT_STREQ(PictureFormatName(PictureFormat::Bmp), "BMP");
  EXPECT_STREQ(PictureFormatName(PictureFormat::Unknown), "");
}
