// Phone photos taken turned, their Exif segment naming the orientation,
// become the wallpaper upright and show upright in the preview and the
// viewer of the real window run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/captured_rows.h"
#include "support/exif_photos.h"
#include "support/fixtures.h"
#include "support/format_fixtures.h"
#include "support/murivo_driver.h"
#include "support/screen.h"
#include "support/test_groups.h"
#include "ui/preview_box.h"

namespace {

// The photo colour.jpg (64 x 48) with each orientation, and ImageMagick's
// -auto-orient of the native djpeg's decoding of it: exif_N.ref.bmp.
struct OrientationCase {
  const char* name;
  unsigned orientation;
  int width, height;  // as it is shown
};

const OrientationCase kOrientationCases[] = {
    {"Upright", 1, 64, 48},     {"Mirrored", 2, 64, 48},   {"UpsideDown", 3, 64, 48},
    {"Flipped", 4, 64, 48},     {"Transposed", 5, 48, 64}, {"TurnedLeft", 6, 48, 64},
    {"Transversed", 7, 48, 64}, {"TurnedRight", 8, 48, 64},
};

void PrintTo(const OrientationCase& c, std::ostream* out) { *out << c.name; }

std::string Reference(unsigned orientation) {
  return FormatFixture("exif_" + std::to_string(orientation) + ".ref.bmp");
}

class LogonRun : public testing::TestWithParam<OrientationCase> {};

}  // namespace

TEST_P(LogonRun, InstallsThePhotoUpright) {
  const OrientationCase& c = GetParam();
  WallpaperSentinel sentinel;
  ProgramFolder folder;
  const std::string photo = folder.AddFile("Фото.jpg", ColourPhotoWithOrientation(c.orientation));
  folder.WriteIni(SettingsText({.frequence = 1, .lastChange = 0, .names = {photo}, .shown = "0"}));

  ProgramRun run(folder, "-w");
  EXPECT_EQ(run.WaitForExit(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
  EXPECT_EQ(ReadWallpaperSetting(), StringValue(folder.WallpaperPath()));
  const BmpFile got = ParseBmp(ReadBytes(folder.WallpaperPath()));
  const BmpFile want = ParseBmp(ReadBytes(Reference(c.orientation)));
  ASSERT_EQ(want.pixels.problem, "");
  ASSERT_EQ(got.pixels.problem, "");
  EXPECT_EQ(got.layoutProblem, "");
  EXPECT_EQ(got.bits, 24);
  EXPECT_EQ(got.pixels.width, c.width);
  EXPECT_EQ(got.pixels.height, c.height);
  // Pixel for pixel: the program's decoder is the same libjpeg as djpeg's.
  EXPECT_EQ(MaxChannelDifference(got.pixels, want.pixels), 0);
}

INSTANTIATE_TEST_SUITE_P(EachOrientation, LogonRun, testing::ValuesIn(kOrientationCases),
                         [](const testing::TestParamInfo<OrientationCase>& info) { return info.param.name; });

namespace {

// The picture area inside the preview's frame, in the main window's
// client area.
constexpr int kX = PreviewPicture.left, kY = PreviewPicture.top;
constexpr int kW = PreviewPicture.right - PreviewPicture.left, kH = PreviewPicture.bottom - PreviewPicture.top;

// Where the shot differs from the picture stretched into the rectangle
// (whole rows and columns picked): empty when it shows it.
std::string StretchProblem(const Pixels& shot, int x, int y, int w, int h, const Pixels& picture) {
  if (!shot.problem.empty()) return shot.problem;
  std::string first;
  const int wrong = CountStretchMismatches(shot, x, y, w, h, picture, Stretch::Averaged, 0, &first);
  return wrong ? std::to_string(wrong) + " pixels differ, first " + first : std::string();
}

}  // namespace

// A photo turned left (orientation 6) stands upright in the preview's box
// and in the full-screen viewer: the upright reference stretched into
// each, not the stored picture lying on its side.
GROUPED_TEST(kRunsAlone, PhotoOrientation, PreviewAndViewerShowAPhotoTurnedLeftUpright) {
  ProgramFolder folder;
  const std::string photo = folder.AddFile("turned.jpg", ColourPhotoWithOrientation(6));
  folder.WriteIni(SettingsText({.names = {photo}, .shown = "0"}));
  const Pixels upright = ReadBmpFile(Reference(6));
  ASSERT_EQ(upright.problem, "");
  ASSERT_EQ(upright.width, 48);
  ASSERT_EQ(upright.height, 64);
  const Pixels lying = ReadBmpFile(FixturePath("colour.ref.bmp"));
  ASSERT_EQ(lying.problem, "");

  WindowRun run(folder);
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  POINT origin = {0, 0};
  ClientToScreen(run.MainWindow(), &origin);
  const int x = origin.x + kX, y = origin.y + kY;
  EXPECT_EQ(run.WaitForScreen([&](const Pixels& shot) { return StretchProblem(shot, x, y, kW, kH, upright); }), "");
  // The stored picture is not what shows.
  EXPECT_NE(StretchProblem(CaptureScreen(), x, y, kW, kH, lying), "");

  const std::vector<HWND> viewers = AllTopLevelWindows(run.ProcessId(), "TViewMV");
  ASSERT_EQ(viewers.size(), 1u);
  ASSERT_TRUE(run.Press(IDC_VIEW));
  ASSERT_TRUE(IsWindowVisible(viewers[0]));
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(run.WaitForScreen([&](const Pixels& shot) { return StretchProblem(shot, 0, 0, w, h, upright); }), "");
  ASSERT_TRUE(RealInput("key Escape"));
  ASSERT_TRUE(run.WaitUntil([&] { return IsWindowVisible(viewers[0]) == 0; }));

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}
