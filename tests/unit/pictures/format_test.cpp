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
      // The formats the system's decoders show.
      {"TIFF, little-endian", std::string("II*\0\x08\0\0\0", 8), PictureFormat::Tiff},
      {"TIFF, big-endian", std::string("MM\0*\0\0\0\x08", 8), PictureFormat::Tiff},
      {"BigTIFF", std::string("II+\0\x08\0\0\0", 8), PictureFormat::Tiff},
      {"Canon CR2 (a TIFF of its own)", std::string("II*\0\x10\0\0\0CR\x02\0", 12), PictureFormat::CameraRaw},
      {"Olympus ORF", std::string("IIRO\x08\0\0\0", 8), PictureFormat::CameraRaw},
      {"Panasonic RW2", std::string("IIU\0\x08\0\0\0", 8), PictureFormat::CameraRaw},
      {"Fujifilm RAF", "FUJIFILMCCD-RAW 0201", PictureFormat::CameraRaw},
      {"JPEG XR", std::string("II\xBC\x01\x08\0\0\0", 8), PictureFormat::JpegXr},
      {"icon of one picture",
       std::string("\0\0\1\0\1\0\x30\x30\0\0\1\0\x20\0\xA8\x25\0\0\x16\0\0\0", 22), PictureFormat::Ico},
      {"icon of no pictures", std::string("\0\0\1\0\0\0\x30\x30\0\0\1\0\x20\0\xA8\x25\0\0\x16\0\0\0", 22),
       PictureFormat::Unknown},
      {"cursor", std::string("\0\0\2\0\1\0\x20\x20\0\0\1\0\x20\0\xA8\x25\0\0\x16\0\0\0", 22),
       PictureFormat::Unknown},
      {"HEIC of a phone", std::string("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), PictureFormat::Heif},
      {"HEIF of the general brand", std::string("\0\0\0\x14" "ftypmif1\0\0\0\0mif1", 20), PictureFormat::Heif},
      {"AVIF", std::string("\0\0\0\x1C" "ftypavif\0\0\0\0avifmif1miaf", 28), PictureFormat::Avif},
      {"AVIF under the general brand", std::string("\0\0\0\x18" "ftypmif1\0\0\0\0mif1avif", 24), PictureFormat::Avif},
      {"AVIF brand past its box", std::string("\0\0\0\x14" "ftypmif1\0\0\0\0mif1avif", 24), PictureFormat::Heif},
      {"Canon CR3", std::string("\0\0\0\x18" "ftypcrx \0\0\0\x01" "crx isom", 24), PictureFormat::CameraRaw},
      {"an MP4 video", std::string("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24), PictureFormat::Unknown},
      {"JPEG XL code stream", std::string("\xFF\x0A\xFA\x7F", 4), PictureFormat::JpegXl},
      {"JPEG XL container", std::string("\0\0\0\x0CJXL \r\n\x87\n", 12), PictureFormat::JpegXl},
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
