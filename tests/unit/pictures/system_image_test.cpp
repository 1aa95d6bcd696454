#include "core/pictures/system_image.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/pictures/decoder.h"
#include "core/pictures/names.h"
#include "core/platform/failure.h"
#include "support/captured_rows.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/screen.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

Pixels DecodeBySystem(const std::string& path, PictureFormat format) {
  SystemImage image;
  image.LoadFromFile(path, format);
  return DecodeRows(image, kFixtureDesktop);
}

// The imaging component as the system has it, again after each case.
class SystemImageTest : public ::testing::Test {
 protected:
  void TearDown() override { SetImagingComponentForTests(ImagingComponentForTests::System); }
};

}  // namespace

// Wine's decoders, as Windows' since XP SP3, show TIFF of every common kind
// and icons: the first page, the first picture, transparency laid over
// the desktop's colour, as ImageMagick decodes them. ImageMagick makes 16
// bits 8 by rounding, the component by dropping the low byte: a unit off
// at most.
TEST_F(SystemImageTest, ShowsTiffAndIconsAsImageMagickDecodesThem) {
  const struct {
    const char* name;
    PictureFormat format;
    int width, height;
    int tolerance;
  } cases[] = {
      {"tiff_plain.tif", PictureFormat::Tiff, 64, 48, 0},   {"tiff_lzw.tif", PictureFormat::Tiff, 64, 48, 0},
      {"tiff_16bit.tif", PictureFormat::Tiff, 64, 48, 1},   {"tiff_alpha.tif", PictureFormat::Tiff, 64, 48, 1},
      {"tiff_pages.tif", PictureFormat::Tiff, 64, 48, 0},   {"ico_two_sizes.ico", PictureFormat::Ico, 48, 48, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatToDecode(FormatFixture(c.name)), c.format);
    Pixels ours;
    ASSERT_NO_THROW(ours = DecodeBySystem(FormatFixture(c.name), c.format));
    EXPECT_EQ(ours.problem, "");
    EXPECT_EQ(ours.width, c.width);
    EXPECT_EQ(ours.height, c.height);
    std::string reference = c.name;
    reference = reference.substr(0, reference.rfind('.'));
    EXPECT_LE(MaxChannelDifference(ours, FormatReference(reference)), c.tolerance);
  }
}

// A picture of a format the system has no codec for (Wine has none for
// HEIF and AVIF, as Windows without Microsoft's extensions), or a system
// without the component, names the format and the extension to install;
// data the codec refuses are a damaged picture.
TEST_F(SystemImageTest, AFormatWithoutCodecNamesTheFormatAndItsExtension) {
  const struct {
    const char* name;
    PictureFormat format;
    const char* formatName;
    const char* extension;
  } cases[] = {
      {"heic_photo.heic", PictureFormat::Heif, "HEIF", "Расширения для изображений HEIF"},
      {"avif_picture.avif", PictureFormat::Avif, "AVIF", "Расширение AV1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatToDecode(FormatFixture(c.name)), c.format);
    const Failure failure = FailureThrownBy([&] { DecodeBySystem(FormatFixture(c.name), c.format); });
    EXPECT_TRUE(failure.OfPicture()) << failure.Message();
    EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(PictureProblem::UnsupportedFormat));
    EXPECT_EQ(failure.Format(), c.formatName);
    EXPECT_EQ(failure.FormatExtension(), c.extension);
  }
  SetImagingComponentForTests(ImagingComponentForTests::Missing);
  const Failure none = FailureThrownBy([] { DecodeBySystem(FormatFixture("tiff_plain.tif"), PictureFormat::Tiff); });
  EXPECT_EQ(static_cast<int>(none.Problem()), static_cast<int>(PictureProblem::UnsupportedFormat));
  EXPECT_EQ(none.Format(), "TIFF");
  EXPECT_EQ(none.FormatExtension(), "");
  SetImagingComponentForTests(ImagingComponentForTests::System);

  TempFolder folder;
  const std::string whole = ReadBytes(FormatFixture("tiff_lzw.tif"));
  const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {
      {"the header only", whole.substr(0, 8)},
      {"a directory out of the file", std::string("II*\0\xFF\xFF\xFF\x0F", 8) + std::string(100, '\0')},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    WriteBytes(folder / "damaged.tif", d.bytes);
    const Failure failure = FailureThrownBy([&] { DecodeBySystem(folder / "damaged.tif", PictureFormat::Tiff); });
    EXPECT_TRUE(failure.OfPicture()) << failure.Message();
    EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(PictureProblem::Damaged)) << failure.Message();
    EXPECT_EQ(failure.Format(), "TIFF");
  }
}

// The rows come through the one decoder interface, a strip at a time, for
// every receiver; a TIFF photo naming its orientation is turned upright.
TEST_F(SystemImageTest, GoesThroughTheDecoderInterfaceTurnedUpright) {
  const auto decoder = OpenPicture(FormatFixture("tiff_lzw.tif"), PictureFormat::Tiff);
  decoder->StartDecode({24, kFixtureDesktop, {}});
  CapturedRows rows(decoder->Form());
  decoder->FinishDecode(rows);
  EXPECT_EQ(MaxChannelDifference(rows.Picture(), FormatReference("tiff_lzw")), 0);
  EXPECT_FALSE(decoder->Decoding());

  // The plain TIFF marked as turned 90 degrees clockwise to be upright
  // (orientation 6): 48 x 64, its first column the picture's last row.
  const Pixels upright = DecodeBySystem(FormatFixture("tiff_turned.tif"), PictureFormat::Tiff);
  const Pixels stored = FormatReference("tiff_plain");
  ASSERT_EQ(upright.width, 48);
  ASSERT_EQ(upright.height, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 48; ++x) ASSERT_EQ(upright.At(x, y), stored.At(y, 47 - x)) << x << ", " << y;
}

// The folder import takes the names of the formats the system shows, as
// the component names its decoders' extensions, besides the program's own;
// never a bitmap's. Without the component only the program's own.
TEST_F(SystemImageTest, TheImportTakesTheNamesOfTheSystemsFormats) {
  const std::vector<std::string> system = SystemPictureExtensions();
  std::string listed;
  for (const std::string& name : system) listed += name + " ";
  for (const char* name : {".tif", ".tiff", ".ico"})
    EXPECT_NE(std::find(system.begin(), system.end(), name), system.end()) << name << " not in " << listed;
  const PictureNames withCodecs(system);
  for (const char* name : {"a.TIF", "a.tiff", "b.ico", "c.jpg", "d.webp"}) EXPECT_TRUE(withCodecs.Imported(name)) << name;
  for (const char* name : {"a.bmp", "a.dib", "a.txt", "a.heic"}) EXPECT_FALSE(withCodecs.Imported(name)) << name;

  SetImagingComponentForTests(ImagingComponentForTests::Missing);
  EXPECT_TRUE(SystemPictureExtensions().empty());
  const PictureNames without(SystemPictureExtensions());
  for (const char* name : {"c.jpg", "d.webp", "e.png"}) EXPECT_TRUE(without.Imported(name)) << name;
  for (const char* name : {"a.tif", "b.ico"}) EXPECT_FALSE(without.Imported(name)) << name;
}
