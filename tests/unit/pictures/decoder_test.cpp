#include "core/pictures/decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pictures/names.h"
#include "support/captured_rows.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/temp_folder.h"

namespace {

// A copy of a fixture, or the bytes given, under a name of the case's own.
std::string Placed(const TempFolder& folder, const std::string& name, const std::string& fixture,
                   const std::string& bytes = {}) {
  if (fixture.empty()) {
    WriteBytes(folder / name, bytes);
  } else {
    EXPECT_TRUE(CopyFileA(FixturePath(fixture).c_str(), (folder / name).c_str(), FALSE)) << fixture;
  }
  return folder / name;
}

}  // namespace

TEST(IsImportedPictureName, TakesJpegPngGifAndWebpNamesInAnyCaseAndNoBitmap) {
  const struct {
    const char* path;
    bool imported;
    bool converted;  // IsConvertedFormatName
  } cases[] = {
      {"x.png", true, true},      {"X.PNG", true, true},     {"x.Gif", true, true},     {"C:\\Фото\\Море.WebP", true, true},
      {"x.png. ", true, true},    {"x.jpg", true, false},    {"x.JPEG", true, false},   {"xjpg", true, false},
      {"x.jfif", true, false},    {"x.bmp", false, false},   {"x.BMP", false, false},   {"xpng", false, false},
      {"x.png.bmp", false, false}, {"x.webp\\y", false, false}, {"x.gi", false, false},  {"", false, false},
      {"x.web", false, false},    {".png", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsImportedPictureName(c.path), c.imported) << '"' << c.path << '"';
    EXPECT_EQ(IsConvertedFormatName(c.path), c.converted) << '"' << c.path << '"';
  }
}

// The first bytes choose; a file whose bytes name no format goes by its
// name, so that its failure is the one its name leads a user to expect.
TEST(FormatToDecode, IsWhatTheFileHoldsWhateverItsName) {
  TempFolder folder;
  const struct {
    const char* name;
    const char* fixture;  // empty: the bytes below
    const char* bytes;
    PictureFormat format;
    bool converted;  // NeedsConversion
  } cases[] = {
      {"a.jpg", "formats\\png_rgb.png", "", PictureFormat::Png, true},
      {"b.png", "colour.jpg", "", PictureFormat::Jpeg, true},
      {"c.jpg", "picture.bmp", "", PictureFormat::Bmp, false},
      {"d.bmp", "formats\\gif_still.gif", "", PictureFormat::Gif, true},
      {"e", "formats\\webp_lossy.webp", "", PictureFormat::Webp, true},
      {"f.webp", "formats\\webp_lossless.webp", "", PictureFormat::Webp, true},
      {"g.png", "", "Not a picture.", PictureFormat::Unknown, true},
      {"h.gif", "", "", PictureFormat::Unknown, true},
      {"i.jpg", "", "Not a picture.", PictureFormat::Jpeg, true},
      {"j.jpeg", "", "", PictureFormat::Jpeg, true},
      {"k.bmp", "", "Not a picture.", PictureFormat::Bmp, false},
      {"l.txt", "", "GIF8", PictureFormat::Bmp, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Placed(folder, c.name, c.fixture, c.bytes);
    EXPECT_EQ(FormatToDecode(path), c.format);
    EXPECT_EQ(NeedsConversion(path), c.converted);
  }
}

TEST(FormatToDecode, AFileThatCannotBeOpenedFailsAndGoesByItsNameForAConversion) {
  TempFolder folder;
  const Failure missing = FailureThrownBy([&] { FormatToDecode(folder / "gone.png"); });
  EXPECT_EQ(KindOf(missing), "EFOpenError");
  EXPECT_EQ(std::string(missing.what()), "Cannot open file " + folder / "gone.png");
  EXPECT_TRUE(NeedsConversion(folder / "gone.png"));
  EXPECT_TRUE(NeedsConversion(folder / "gone.jpg"));
  EXPECT_FALSE(NeedsConversion(folder / "gone.bmp"));
  // A device is never opened: its name decides, and one of a converted
  // format's name is a file that cannot be opened, as a missing one.
  const Failure device = FailureThrownBy([&] { FormatToDecode("C:\\CON.png"); });
  EXPECT_EQ(KindOf(device), "EFOpenError");
  EXPECT_EQ(device.Problem(), PictureProblem::CannotOpen);
  EXPECT_TRUE(NeedsConversion("C:\\CON.png"));
  EXPECT_EQ(FormatToDecode("nul.jpg"), PictureFormat::Jpeg);
  EXPECT_EQ(FormatToDecode("COM1"), PictureFormat::Bmp);
}

TEST(OpenPicture, GivesTheDecoderOfEachConvertedFormatLoaded) {
  const struct {
    const char* fixture;
    PictureFormat format;
    int width, height;
  } cases[] = {
      {"png_rgba.png", PictureFormat::Png, 64, 48},
      {"gif_animated.gif", PictureFormat::Gif, 64, 48},
      {"webp_lossy_alpha.webp", PictureFormat::Webp, 64, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto decoder = OpenPicture(FormatFixture(c.fixture), c.format);
    ASSERT_NE(decoder, nullptr);
    EXPECT_FALSE(decoder->Decoding());
    decoder->StartDecode({32, kFixtureDesktop, {}});
    EXPECT_TRUE(decoder->Decoding());
    EXPECT_EQ(decoder->Form().width, c.width);
    EXPECT_EQ(decoder->Form().height, c.height);
    EXPECT_EQ(decoder->Form().bitsPerPixel, 24);
  }
  // The decoder a format's file asks for, not another.
  EXPECT_EQ(KindOf(FailureThrownBy([] { OpenPicture(FormatFixture("png_rgb.png"), PictureFormat::Gif); })), "EGIF");
  const Failure none = FailureThrownBy([] { OpenPicture(FixturePath("picture.bmp"), PictureFormat::Unknown); });
  EXPECT_EQ(KindOf(none), "EInvalidGraphic");
  EXPECT_EQ(std::string(none.what()), "Picture error: unknown format");
}

// A picture file cut short opened as its format and then broke off: it is
// damaged, whichever decoder met its end, never one that cannot be opened.
TEST(OpenPicture, AFileOfEachFormatCutShortIsDamaged) {
  TempFolder folder;
  // Cut within the first picture's data: an animation's later frames,
  // and a PNG file's chunks after its data, are not read.
  for (const char* fixture : {"gif_still.gif", "png_rgba.png", "webp_lossy.webp", "webp_lossless_alpha.webp"}) {
    const std::string whole = ReadBytes(FormatFixture(fixture));
    for (size_t length : {whole.size() / 4, whole.size() / 2}) {
      SCOPED_TRACE(std::string(fixture) + " cut at " + std::to_string(length));
      const std::string path = Placed(folder, "cut", "", whole.substr(0, length));
      const Failure failure = FailureThrownBy([&] {
        const auto decoder = OpenPicture(path, FormatToDecode(path));
        decoder->StartDecode({32, kFixtureDesktop, {}});
        CapturedRows rows(decoder->Form());
        decoder->FinishDecode(rows);
      });
      EXPECT_TRUE(failure.OfPicture()) << failure.Message();
      EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(PictureProblem::Damaged)) << failure.Message();
    }
  }
}
