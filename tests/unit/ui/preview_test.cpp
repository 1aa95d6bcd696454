// The preview box and its cache, drawn into real windows of this process
// and read back pixel by pixel.
#include "ui/preview.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/pictures/bitmap.h"
#include "core/platform/failure.h"
#include "core/rotation/session.h"
#include "support/box_answerer.h"
#include "support/editor_windows.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/screen.h"
#include "support/temp_folder.h"
#include "ui/window_state.h"
#include "support/test_groups.h"

namespace {

// The picture area inside the frame, and the frame's one-pixel border.
constexpr int kX = 326, kY = 189, kW = 200, kH = 150;
constexpr int kLeft = 325, kTop = 188, kRight = 526, kBottom = 339;

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = std::make_unique<EditorWindows>();
  }
  void TearDown() override { windows_.reset(); }
  WindowState& Parts() const { return windows_->Parts(); }

  Pixels Shot() const { return CaptureClient(windows_->Main()); }
  std::string Caption() const { return TextOf(windows_->Label()); }

  // The pixels of the black border that the frame draws, wrong ones counted.
  static int FrameMismatches(const Pixels& shot) {
    int wrong = 0;
    for (int x = kLeft; x <= kRight; ++x) wrong += !(shot.At(x, kTop) == kBlack) + !(shot.At(x, kBottom) == kBlack);
    for (int y = kTop; y <= kBottom; ++y) wrong += !(shot.At(kLeft, y) == kBlack) + !(shot.At(kRight, y) == kBlack);
    return wrong;
  }
  // The pixels inside the frame that are not the window's light grey.
  static int NotGrey(const Pixels& shot) {
    int wrong = 0;
    for (int y = kY; y < kY + kH; ++y)
      for (int x = kX; x < kX + kW; ++x) wrong += !(shot.At(x, y) == kLightGrey);
    return wrong;
  }
  // Paints the box over, so that a check after the next call sees what
  // that call drew, not what was there before.
  void Scribble() const {
    HDC dc = GetDC(windows_->Main());
    RECT all = {kLeft - 5, kTop - 5, kRight + 6, kBottom + 6};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(windows_->Main(), dc);
  }
  void ExpectPicture(const Pixels& source, Stretch stretch, int tolerance, const std::string& what) const {
    Pixels shot = Shot();
    ASSERT_EQ(shot.problem, "");
    ASSERT_EQ(source.problem, "");
    std::string first;
    EXPECT_EQ(CountStretchMismatches(shot, kX, kY, kW, kH, source, stretch, tolerance, &first), 0) << what << ": " << first;
    EXPECT_EQ(FrameMismatches(shot), 0) << what;
  }
  // The box of a picture that cannot be shown: grey, framed, with why in
  // the window text's colour in its middle, clear of its edges.
  void ExpectReasonInBox(const std::string& what) const {
    Pixels shot = Shot();
    ASSERT_EQ(shot.problem, "");
    EXPECT_EQ(FrameMismatches(shot), 0) << what;
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const Rgb ink = {GetRValue(text), GetGValue(text), GetBValue(text)};
    int inked = 0, other = 0;
    for (int y = kY; y < kY + kH; ++y)
      for (int x = kX; x < kX + kW; ++x) {
        const bool edge = x < kX + 4 || x >= kX + kW - 4 || y < kY + 4 || y >= kY + kH - 4;
        if (edge) {
          other += !(shot.At(x, y) == kLightGrey);
        } else {
          inked += shot.At(x, y) == ink;
        }
      }
    EXPECT_GT(inked, 100) << what << ": no words in the box";
    EXPECT_EQ(other, 0) << what;
  }
  void ExpectEmptyBox(const std::string& what) const {
    Pixels shot = Shot();
    ASSERT_EQ(shot.problem, "");
    EXPECT_EQ(NotGrey(shot), 0) << what;
    EXPECT_EQ(FrameMismatches(shot), 0) << what;
  }

  TempFolder folder_;
  std::unique_ptr<EditorWindows> windows_;
};

GROUPED_SUITE(kRunsAlone, PreviewTest);

TEST_F(PreviewTest, PicturesFillTheFramedBoxStretchedOrSqueezed) {
  // JPEG pictures are compared with the independent decoder's output,
  // whole pixels picked on a true-colour screen; greyscale pictures go
  // through the same 236-level quantiser as the decoder's own, whose
  // dithering may round a level or two apart. Bitmaps are scaled by the
  // system's loader, which may blend neighbours: compared with the file.
  struct Case {
    std::string file, as, reference;
    Stretch stretch;
    int tolerance;
  } cases[] = {
      {"colour.jpg", "colour.jpg", "colour.ref.bmp", Stretch::Averaged, 0},    // 64 x 48, enlarged
      {"colour.jpg", "CAPITALS.JPG", "colour.ref.bmp", Stretch::Averaged, 0},  // a JPEG by its last three letters
      {"colour.jpg", "a photo with blanks.jpg", "colour.ref.bmp", Stretch::Averaged, 0},
      {"colour.jpg", "закат.jpeg", "colour.ref.bmp", Stretch::Averaged, 0},  // the other JPEG extensions
      {"colour.jpg", "SEA.JPE", "colour.ref.bmp", Stretch::Averaged, 0},
      {"colour.jpg", "sea.jfif", "colour.ref.bmp", Stretch::Averaged, 0},
      {"grey.jpg", "grey.jpg", "grey.q236.ref.bmp", Stretch::Averaged, 2},     // greyscale, 40 x 30
      {"picture.bmp", "picture.bmp", "picture.bmp", Stretch::Blended, 0},    // 32 x 24, enlarged
      {"pairs.bmp", "pairs.bmp", "pairs.bmp", Stretch::Blended, 0},          // 400 x 75: squeezed across, stretched down
  };
  for (const Case& c : cases) {
    const std::string path = folder_ / c.as;
    WriteBytes(path, ReadBytes(FixturePath(c.file)));
    Scribble();
    ShowPicture(Parts(), path, false);
    ExpectPicture(ReadBmpFile(FixturePath(c.reference)), c.stretch, c.tolerance, c.as);
    EXPECT_EQ(Caption(), "[" + path + "]");
    ASSERT_TRUE(Parts().ImageBitmap && !Parts().ImageBitmap->Empty()) << c.as;
    EXPECT_EQ(Parts().ImageBitmap->Width(), kW) << c.as;
    EXPECT_EQ(Parts().ImageBitmap->Height(), kH) << c.as;
    EXPECT_EQ(Parts().PreviewPath, path);
    EXPECT_FALSE(Parts().PreviewFullScreen);
  }
}

// The cache is the window's: made with it, and by the first picture when
// the window has none.
TEST_F(PreviewTest, MakesItsCacheWhenTheWindowHasNone) {
  Parts().ImageBitmap.reset();
  ShowPicture(Parts(), FixturePath("colour.jpg"), false);
  ASSERT_TRUE(Parts().ImageBitmap);
  EXPECT_EQ(Parts().ImageBitmap->Width(), kW);
  EXPECT_EQ(Parts().ImageBitmap->Height(), kH);
  ExpectPicture(ReadBmpFile(FixturePath("colour.ref.bmp")), Stretch::Averaged, 0, "a new cache");
}

TEST_F(PreviewTest, EmptyPathWipesTheBoxGreyAndKeepsTheCache) {
  const std::string path = FixturePath("colour.jpg");
  ShowPicture(Parts(), path, false);
  Bitmap* const kept = Parts().ImageBitmap.get();
  const HBITMAP rendering = Parts().ImageBitmap->Handle();
  ShowPicture(Parts(), "", false);
  ExpectEmptyBox("empty path");
  EXPECT_EQ(Caption(), "");
  EXPECT_EQ(Parts().PreviewPath, path);
  EXPECT_EQ(Parts().ImageBitmap.get(), kept);
  EXPECT_EQ(Parts().ImageBitmap->Handle(), rendering);
  // The kept rendering is drawn again at once for its path.
  ShowPicture(Parts(), path, false);
  ExpectPicture(ReadBmpFile(FixturePath("colour.ref.bmp")), Stretch::Averaged, 0, "after the wipe");
}

TEST_F(PreviewTest, SamePathIsCopiedFromTheCacheAnyOtherSpellingRendersAgain) {
  // The file changes under the same path between the calls: what the box
  // then shows tells whether the call decoded it again.
  const std::string path = folder_ / "picture.jpg";
  WriteBytes(path, ReadBytes(FixturePath("colour.jpg")));
  ShowPicture(Parts(), path, false);
  WriteBytes(path, ReadBytes(FixturePath("progressive.jpg")));
  Scribble();
  ShowPicture(Parts(), path, false);
  ExpectPicture(ReadBmpFile(FixturePath("colour.ref.bmp")), Stretch::Averaged, 0, "the same path again");
  // A repaint is the same: the cached rendering, copied.
  Scribble();
  RepaintPicture(Parts(), path, false);
  ExpectPicture(ReadBmpFile(FixturePath("colour.ref.bmp")), Stretch::Averaged, 0, "a repaint");

  // The same file to the system, another path to the cache.
  const std::string capitals = folder_ / "PICTURE.jpg";
  ShowPicture(Parts(), capitals, false);
  ExpectPicture(ReadBmpFile(FixturePath("progressive.ref.bmp")), Stretch::Averaged, 0, "letter case differs");
  EXPECT_EQ(Parts().PreviewPath, capitals);
  EXPECT_EQ(Caption(), "[" + capitals + "]");
}

TEST_F(PreviewTest, EachChangeOfModeRendersAtTheTargetsSize) {
  RECT viewer = {};
  const std::string path = FixturePath("colour.jpg");
  const struct {
    bool fullScreen;
  } steps[] = {{false}, {true}, {false}};
  for (const auto& step : steps) {
    ShowPicture(Parts(), path, step.fullScreen);
    GetClientRect(windows_->Viewer(), &viewer);
    ASSERT_TRUE(Parts().ImageBitmap && !Parts().ImageBitmap->Empty());
    EXPECT_EQ(Parts().ImageBitmap->Width(), step.fullScreen ? viewer.right : kW);
    EXPECT_EQ(Parts().ImageBitmap->Height(), step.fullScreen ? viewer.bottom : kH);
    EXPECT_EQ(Parts().PreviewFullScreen, step.fullScreen);
    if (step.fullScreen) ShowWindow(windows_->Viewer(), SW_HIDE);
  }
  EXPECT_EQ(viewer.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(viewer.bottom, GetSystemMetrics(SM_CYSCREEN));
  ExpectPicture(ReadBmpFile(FixturePath("colour.ref.bmp")), Stretch::Averaged, 0, "back in the box");
}

TEST_F(PreviewTest, FileThatIsNoBitmapShowsAnEmptyBoxSilentlyAndIsTriedAgain) {
  // A file whose bytes name no picture format, under a name that is no
  // JPEG, PNG, GIF or WebP name, is loaded as a bitmap: it fails like a
  // missing or damaged bitmap.
  BoxAnswerer boxes;
  const std::string later = folder_ / "later.bmp";
  for (const std::string& path : {folder_ / "photo.bmp", later, std::string(folder_ / "damaged.bmp")}) {
    if (path.ends_with("photo.bmp")) WriteBytes(path, "\xFF\xD8 a JPEG cut short");
    if (path.ends_with("damaged.bmp")) WriteBytes(path, "BM this is no bitmap");
    ShowPicture(Parts(), FixturePath("colour.jpg"), false);
    Scribble();
    ASSERT_NO_THROW(ShowPicture(Parts(), path, false)) << path;
    ExpectEmptyBox(path);
    EXPECT_EQ(Caption(), "[" + path + "]");
    ASSERT_TRUE(Parts().ImageBitmap);
    EXPECT_TRUE(Parts().ImageBitmap->Empty()) << path;
    EXPECT_EQ(Parts().PreviewPath, path);
    EXPECT_FALSE(Parts().PreviewFullScreen);
  }
  // The cache names the path, but holds no image: the next call loads.
  ShowPicture(Parts(), later, false);
  WriteBytes(later, ReadBytes(FixturePath("picture.bmp")));
  ShowPicture(Parts(), later, false);
  ExpectPicture(ReadBmpFile(FixturePath("picture.bmp")), Stretch::Blended, 0, "the file came");
}

// The decoder is the one the file's first bytes name, whatever its name:
// a JPEG under a GIF name and a PNG under a JPEG name show as the
// pictures they are.
TEST_F(PreviewTest, APictureUnderAnotherFormatsNameShowsAsWhatItHolds) {
  const struct {
    const char* fixture;
    const char* as;
    const char* reference;
  } cases[] = {
      {"colour.jpg", "photo.gif", "colour.ref.bmp"},
      {"formats\\png_rgb.png", "photo.jpg", "formats\\png_rgb.ref.bmp"},
      {"formats\\webp_lossless.webp", "photo.bmp", "formats\\webp_lossless.ref.bmp"},
  };
  for (const auto& c : cases) {
    const std::string path = folder_ / c.as;
    WriteBytes(path, ReadBytes(FixturePath(c.fixture)));
    ASSERT_NO_THROW(ShowPicture(Parts(), path, false)) << c.as;
    ExpectPicture(ReadBmpFile(FixturePath(c.reference)), Stretch::Averaged, 0, c.as);
    DeleteFileA(path.c_str());
  }
}

TEST_F(PreviewTest, DamagedJpegFailsOncePerRequestAndRepaintsDoNotTryIt) {
  const std::string good = FixturePath("colour.jpg");
  const std::string bad = folder_ / "bad.jpg";
  WriteBytes(bad, ReadBytes(FixturePath("damaged.jpg")));
  ShowPicture(Parts(), good, false);

  // The request fails; the cache keeps the picture it held, but the box
  // beside the failure's report says why under the new caption, without
  // the old picture.
  EXPECT_THROW(ShowPicture(Parts(), bad, false), Failure);
  EXPECT_EQ(Parts().PreviewPath, good);
  EXPECT_EQ(Caption(), "[" + bad + "]");
  ExpectReasonInBox("the failed request");
  // Repaints draw the caption's box with why, not the old picture, and
  // throw nothing: the failure has been reported.
  Scribble();
  EXPECT_NO_THROW(RepaintPicture(Parts(), bad, false));
  ExpectReasonInBox("repaint of the failed picture");
  // Another picture repaints as ever, and so does the failed one after it.
  RepaintPicture(Parts(), good, false);
  ExpectPicture(ReadBmpFile(FixturePath("colour.ref.bmp")), Stretch::Averaged, 0, "repaint of another picture");
  EXPECT_NO_THROW(RepaintPicture(Parts(), bad, false));
  ExpectReasonInBox("the failed picture again");

  // Every request tries again.
  EXPECT_THROW(ShowPicture(Parts(), bad, false), Failure);
  // Mended meanwhile: a repaint does not look, the next request does.
  WriteBytes(bad, ReadBytes(FixturePath("progressive.jpg")));
  RepaintPicture(Parts(), bad, false);
  ExpectReasonInBox("repaint after the file was mended");
  ShowPicture(Parts(), bad, false);
  ExpectPicture(ReadBmpFile(FixturePath("progressive.ref.bmp")), Stretch::Averaged, 0, "request after the mend");
  // Decoded once, it is a picture like any other again.
  Scribble();
  RepaintPicture(Parts(), bad, false);
  ExpectPicture(ReadBmpFile(FixturePath("progressive.ref.bmp")), Stretch::Averaged, 0, "repaint after the mend");
}

// A picture of a format the system shows is shown by its decoder; one it
// has no codec for fails once, named by its format, and its box says why
// instead of staying empty.
TEST_F(PreviewTest, SystemFormatsShowAndOneWithoutCodecIsNamedInTheBox) {
  const std::string tiff = folder_ / "scan.tif";
  WriteBytes(tiff, ReadBytes(FormatFixture("tiff_lzw.tif")));
  Scribble();
  ASSERT_NO_THROW(ShowPicture(Parts(), tiff, false));
  ExpectPicture(ReadBmpFile(FormatFixture("tiff_lzw.ref.bmp")), Stretch::Averaged, 0, tiff);

  const std::string heic = folder_ / "phone.heic";
  WriteBytes(heic, ReadBytes(FormatFixture("heic_photo.heic")));
  Scribble();
  try {
    ShowPicture(Parts(), heic, false);
    ADD_FAILURE() << "shown";
  } catch (const Failure& failure) {
    EXPECT_EQ(static_cast<int>(failure.Problem()), static_cast<int>(PictureProblem::UnsupportedFormat));
    EXPECT_EQ(failure.Format(), "HEIF");
  }
  ExpectReasonInBox("HEIC photo");
  Scribble();
  EXPECT_NO_THROW(RepaintPicture(Parts(), heic, false));
  ExpectReasonInBox("HEIC photo repainted");
}

// A device is never opened: a JPEG name fails as a file that cannot be
// opened, and the box says so; a bitmap name shows the empty box, as a
// file that is no bitmap.
TEST_F(PreviewTest, ADevicesNameIsNeverOpened) {
  BoxAnswerer boxes;
  for (const std::string& path : {folder_ / "COM1.jpg", folder_ / "lpt2.jpg."}) {
    ShowPicture(Parts(), FixturePath("colour.jpg"), false);
    try {
      ShowPicture(Parts(), path, false);
      ADD_FAILURE() << path << " shown";
    } catch (const Failure& failure) {
      EXPECT_EQ(FailureKindName(failure.Kind()), "EFOpenError") << path;
      EXPECT_EQ(failure.Message(), "Cannot open file " + path);
    }
    ExpectReasonInBox(path);
  }
  for (const std::string& path : {folder_ / "NUL.bmp", folder_ / "AUX", std::string("\\\\.\\PhysicalDrive0")}) {
    ShowPicture(Parts(), FixturePath("colour.jpg"), false);
    Scribble();
    ASSERT_NO_THROW(ShowPicture(Parts(), path, false)) << path;
    ExpectEmptyBox(path);
    ASSERT_TRUE(Parts().ImageBitmap);
    EXPECT_TRUE(Parts().ImageBitmap->Empty()) << path;
    EXPECT_EQ(Parts().PreviewPath, path);
  }
}

TEST_F(PreviewTest, DamagedJpegInTheViewerHidesItAndIsNotRetriedByTheBoxsRepaint) {
  const std::string bad = folder_ / "bad.jpg";
  WriteBytes(bad, ReadBytes(FixturePath("damaged.jpg")));
  ShowPicture(Parts(), FixturePath("colour.jpg"), false);
  EXPECT_THROW(ShowPicture(Parts(), bad, true), Failure);
  // Hidden before the failure goes on to its box, which the topmost viewer
  // would cover; the keyboard is back on the list.
  EXPECT_FALSE(IsWindowVisible(windows_->Viewer()));
  EXPECT_TRUE(IsWindow(windows_->Viewer()));
  EXPECT_EQ(GetFocus(), windows_->List());
  EXPECT_EQ(Parts().PreviewPath, FixturePath("colour.jpg"));
  EXPECT_FALSE(Parts().PreviewFullScreen);
  // The main window's repaint that follows is of the same file in the box.
  WriteBytes(bad, ReadBytes(FixturePath("colour.jpg")));
  EXPECT_NO_THROW(RepaintPicture(Parts(), bad, false));
  ExpectReasonInBox("the box's repaint");
}

}  // namespace
