// Phone photos taken turned come out of the JPEG decoder upright, for every
// receiver of its rows: the wallpaper file, the preview and the viewer.
#include <gtest/gtest.h>
#include <windows.h>

#include <jpeglib.h>
#include <jerror.h>

#include <string>
#include <utility>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/pictures/jpeg_image.h"
#include "core/pictures/render.h"
#include "core/wallpaper/wallpaper_file.h"
#include "core/platform/win_handles.h"
#include "support/bmp_reference.h"
#include "support/captured_rows.h"
#include "support/damaged_jpegs.h"
#include "support/exif_photos.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/screen.h"
#include "support/temp_folder.h"

namespace {

std::string Code(int code) { return "JPEG error #" + std::to_string(code); }

// The orientations, and where each shows the stored pixel: shown (x, y)
// of a shown picture w x h comes from stored (sx, sy) of a stored W x H.
struct Orientation {
  int n;
  int shownWidth, shownHeight;  // of the 64 x 48 photo
  // The stored pixel at shown (x, y), W x H the stored size.
  void (*from)(int x, int y, int W, int H, int& sx, int& sy);
};
const Orientation kOrientations[] = {
    {1, 64, 48, [](int x, int y, int, int, int& sx, int& sy) { sx = x, sy = y; }},
    {2, 64, 48, [](int x, int y, int W, int, int& sx, int& sy) { sx = W - 1 - x, sy = y; }},
    {3, 64, 48, [](int x, int y, int W, int H, int& sx, int& sy) { sx = W - 1 - x, sy = H - 1 - y; }},
    {4, 64, 48, [](int x, int y, int, int H, int& sx, int& sy) { sx = x, sy = H - 1 - y; }},
    {5, 48, 64, [](int x, int y, int, int, int& sx, int& sy) { sx = y, sy = x; }},
    {6, 48, 64, [](int x, int y, int, int H, int& sx, int& sy) { sx = y, sy = H - 1 - x; }},
    {7, 48, 64, [](int x, int y, int W, int H, int& sx, int& sy) { sx = W - 1 - y, sy = H - 1 - x; }},
    {8, 48, 64, [](int x, int y, int W, int, int& sx, int& sy) { sx = W - 1 - y, sy = x; }},
};

class JpegOrientation : public ::testing::Test {
 protected:
  std::string Photo(unsigned orientation) {
    const std::string path = folder_ / ("photo_" + std::to_string(orientation) + ".jpg");
    WriteBytes(path, ColourPhotoWithOrientation(orientation));
    return path;
  }
  TempFolder folder_;
};

}  // namespace

TEST_F(JpegOrientation, IsReadFromTheExifSegmentAtLoad) {
  const std::string colour = ReadBytes(FixturePath("colour.jpg"));
  const std::string xmp = std::string("\xFF\xE1\x00\x10http://ns.a\0<", 18);
  struct Case {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"no Exif segment", colour, 1},
      {"orientation 6, little-endian", JpegWithExif(colour, ExifOrientationTiff(6)), 6},
      {"orientation 8, big-endian", JpegWithExif(colour, ExifOrientationTiff(8, true)), 8},
      {"orientation 3 after an XMP segment", colour.substr(0, 2) + xmp + JpegWithExif(colour, ExifOrientationTiff(3)).substr(2), 3},
      {"orientation 0", JpegWithExif(colour, ExifOrientationTiff(0)), 1},
      {"orientation 9", JpegWithExif(colour, ExifOrientationTiff(9)), 1},
      {"a directory cut short", JpegWithExif(colour, ExifOrientationTiff(6).substr(0, 14)), 1},
      {"a byte order of neither kind", JpegWithExif(colour, "XX" + ExifOrientationTiff(6).substr(2)), 1},
      {"a damaged segment before a good one",
       JpegWithExif(JpegWithExif(colour, ExifOrientationTiff(6)), ExifOrientationTiff(6).substr(0, 9)), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ / "photo.jpg";
    WriteBytes(path, c.bytes);
    JpegImage jpeg;
    jpeg.LoadFromFile(path);
    EXPECT_EQ(jpeg.Orientation(), c.expected);
    // Whatever the segment holds, the picture decodes.
    jpeg.StartDecode(24);
    const int expectedWidth = c.expected >= 5 ? 48 : 64;
    EXPECT_EQ(jpeg.Form().width, expectedWidth);
    EXPECT_EQ(jpeg.Form().height, 112 - expectedWidth);
  }
}

TEST_F(JpegOrientation, RowsComeUprightAsImageMagickTurnsThePhoto) {
  // Exact against the independent decoder's picture of colour.jpg turned
  // by ImageMagick's -auto-orient, through both ways of decoding.
  for (const Orientation& o : kOrientations) {
    SCOPED_TRACE(o.n);
    const Pixels reference = ParseBmp(ReadBytes(FormatFixture("exif_" + std::to_string(o.n) + ".ref.bmp"))).pixels;
    ASSERT_EQ(reference.problem, "");
    ASSERT_EQ(reference.width, o.shownWidth);
    JpegImage jpeg;
    jpeg.LoadFromFile(Photo(static_cast<unsigned>(o.n)));
    jpeg.StartDecode(24);
    EXPECT_EQ(jpeg.Form().width, o.shownWidth);
    EXPECT_EQ(jpeg.Form().height, o.shownHeight);
    EXPECT_EQ(jpeg.Form().bitsPerPixel, 24);
    CapturedRows rows(jpeg.Form());
    jpeg.FinishDecode(rows);
    EXPECT_EQ(MaxChannelDifference(rows.Picture(), reference), 0) << "rows";

    Bitmap bitmap;
    jpeg.Decode(bitmap, 24);
    EXPECT_EQ(MaxChannelDifference(ParseBmp(BmpFileOf(bitmap)).pixels, reference), 0) << "bitmap";
  }
}

TEST_F(JpegOrientation, PaletteRowsOfAnEightBitScreenTurnToo) {
  // The quantiser's picture of the photo as stored, and of each
  // orientation, in a bitmap and in the wallpaper file: the same palette,
  // each index where the orientation shows it.
  JpegImage plain;
  plain.LoadFromFile(FixturePath("colour.jpg"));
  Bitmap stored;
  plain.Decode(stored, 8);
  const BmpFile storedFile = ParseBmp(BmpFileOf(stored));
  ASSERT_EQ(storedFile.bits, 8);
  const int W = storedFile.pixels.width, H = storedFile.pixels.height;
  ASSERT_EQ(W, 64);
  for (const Orientation& o : kOrientations) {
    SCOPED_TRACE(o.n);
    const std::string photo = Photo(static_cast<unsigned>(o.n));
    JpegImage jpeg;
    jpeg.LoadFromFile(photo);
    Bitmap shown;
    jpeg.Decode(shown, 8);
    const std::string wallpaper = folder_ / "Wallpaper.bmp";
    ConvertPictureToWallpaper(photo, PictureFormat::Jpeg, {wallpaper, ""}, 8, 0);
    for (const auto& [how, bytes] : {std::pair{"bitmap", BmpFileOf(shown)}, std::pair{"file", ReadBytes(wallpaper)}}) {
      SCOPED_TRACE(how);
      const BmpFile shownFile = ParseBmp(bytes);
      EXPECT_EQ(shownFile.layoutProblem, "");
      ASSERT_EQ(shownFile.bits, 8);
      ASSERT_EQ(shownFile.pixels.width, o.shownWidth);
      ASSERT_EQ(shownFile.pixels.height, o.shownHeight);
      EXPECT_EQ(shownFile.palette, storedFile.palette);
      int wrong = 0;
      for (int y = 0; y < o.shownHeight; ++y)
        for (int x = 0; x < o.shownWidth; ++x) {
          int sx = 0, sy = 0;
          o.from(x, y, W, H, sx, sy);
          if (shownFile.indices[static_cast<size_t>(y) * o.shownWidth + x] !=
              storedFile.indices[static_cast<size_t>(sy) * W + sx])
            ++wrong;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(JpegOrientation, ATurnedPictureBeyondTheBoundIsRefusedBeforeItsDecode) {
  // 12000 x 12000 in true colour: 432 MB of picture pass the bound of
  // 512 MB; turned by 90 degrees, a second copy of as much would be held,
  // and the photo fails at the start of its decode, as any picture too
  // large does. Upside down or flipped it streams, as upright and
  // mirrored do.
  static_assert(uint64_t{12000} * 12000 * 3 <= JpegImage::MaxDecodeMemory);
  static_assert(uint64_t{12000} * 12000 * 3 * 2 > JpegImage::MaxDecodeMemory);
  const std::string colour = ReadBytes(FixturePath("colour.jpg"));
  const std::string wallpaper = folder_ / "Wallpaper.bmp";
  WriteBytes(wallpaper, "the earlier wallpaper");
  for (const Orientation& o : kOrientations) {
    SCOPED_TRACE(o.n);
    const std::string path = folder_ / "huge.jpg";
    WriteBytes(path, JpegWithSize(JpegWithExif(colour, ExifOrientationTiff(static_cast<unsigned>(o.n))), 12000, 12000));
    const bool turned = o.n >= 5;
    JpegImage jpeg;
    jpeg.LoadFromFile(path);
    const Failure failure = FailureThrownBy([&] { jpeg.StartDecode(24); });
    EXPECT_EQ(KindOf(failure), turned ? "EJPEG" : "none");
    EXPECT_EQ(failure.Message(), turned ? Code(JERR_OUT_OF_MEMORY) : "no failure");
    if (!turned) continue;
    // The conversion fails alike, before the old wallpaper is touched.
    const Failure converted = FailureThrownBy([&] { ConvertPictureToWallpaper(path, PictureFormat::Jpeg, {wallpaper, ""}, 24, 0); });
    EXPECT_EQ(KindOf(converted), "EJPEG");
    EXPECT_EQ(converted.Message(), Code(JERR_OUT_OF_MEMORY));
    EXPECT_EQ(ReadBytes(wallpaper), "the earlier wallpaper");
    EXPECT_FALSE(PathExists(wallpaper + ".tmp"));
  }
}

TEST_F(JpegOrientation, IsReadPastManyLargeSegmentsBeforeTheExifOne) {
  // 200 APP1 segments of XMP, 64 KB each (13 MB), before the Exif one.
  // Written a segment at a time: the test itself holds no more than one.
  const std::string colour = ReadBytes(FixturePath("colour.jpg"));
  std::string xmp = std::string("\xFF\xE1\xFF\xFF", 4) + "http://ns.adobe.com/xap/1.0/";
  xmp.resize(2 + 0xFFFF, ' ');
  const std::string path = folder_ / "photo.jpg";
  {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    auto write = [&](const std::string& bytes) {
      DWORD written = 0;
      return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
             written == bytes.size();
    };
    ASSERT_TRUE(write(colour.substr(0, 2)));
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(write(xmp));
    ASSERT_TRUE(write(JpegWithExif(colour, ExifOrientationTiff(6)).substr(2)));
  }
  JpegImage jpeg;
  jpeg.LoadFromFile(path);
  EXPECT_EQ(jpeg.Orientation(), 6);
  jpeg.StartDecode(24);
  EXPECT_EQ(jpeg.Form().width, 48);
}
