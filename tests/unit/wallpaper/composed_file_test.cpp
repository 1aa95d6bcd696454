// The wallpaper file composed of one picture for each monitor: its size,
// where each monitor's picture lies in it, how each is placed, the gaps,
// and what becomes of pictures that cannot be shown.
#include "core/wallpaper/composed_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/platform/monitors.h"
#include "core/platform/win_handles.h"
#include "core/wallpaper/wallpaper_file.h"
#include "support/bmp_reference.h"
#include "support/fixtures.h"
#include "support/peak_memory.h"
#include "support/screen.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

constexpr COLORREF kBackground = RGB(11, 22, 33);
constexpr Rgb kBackgroundRgb = {11, 22, 33};

// The colour of pixel (x, y) of the patterned pictures the tests make:
// every pixel of a picture up to 50 x 50 its own.
Rgb Pattern(int x, int y) { return {5 * x + 3, 5 * y + 3, 128}; }

std::string PatternBmpFile(int width, int height) {
  Bitmap picture;
  picture.Create(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb colour = Pattern(x, y);
      uint8_t* pixel = picture.Row(y) + 3 * x;
      pixel[0] = static_cast<uint8_t>(colour.b);
      pixel[1] = static_cast<uint8_t>(colour.g);
      pixel[2] = static_cast<uint8_t>(colour.r);
    }
  return BmpFileOf(picture);
}

// Each monitor's candidates in turn, and what the composition asked and
// reported.
class Candidates {
 public:
  explicit Candidates(std::vector<std::deque<std::string>> lists) : lists_(std::move(lists)) {}
  MonitorPictures Pictures() {
    return {[this](size_t monitor) -> std::optional<std::string> {
              asked.push_back(monitor);
              if (monitor >= lists_.size() || lists_[monitor].empty()) return std::nullopt;
              std::string path = lists_[monitor].front();
              lists_[monitor].pop_front();
              return path;
            },
            [this](size_t monitor, const std::string& path, const Failure& failure) {
              EXPECT_TRUE(failure.OfPicture()) << failure.Message();
              cannotShow.emplace_back(monitor, path);
            }};
  }
  std::vector<size_t> asked;
  std::vector<std::pair<size_t, std::string>> cannotShow;

 private:
  std::vector<std::deque<std::string>> lists_;
};

// A picture of one colour.
Pixels Solid(PictureSize size, Rgb colour) {
  Pixels pixels;
  pixels.width = size.width;
  pixels.height = size.height;
  pixels.rgb.assign(static_cast<size_t>(size.width) * size.height, colour);
  return pixels;
}

// The part of a picture at (left, top) of that size.
Pixels Crop(const Pixels& picture, int left, int top, int width, int height) {
  Pixels part;
  part.width = width;
  part.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) part.rgb.push_back(picture.At(left + x, top + y));
  return part;
}

// The first pixel where the two differ, or the sizes, as a text; empty
// when they are the same.
std::string Difference(const Pixels& got, const Pixels& expected) {
  if (got.width != expected.width || got.height != expected.height)
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height) + " " + got.problem;
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x)
      if (!(got.At(x, y) == expected.At(x, y))) {
        std::ostringstream out;
        out << "(" << x << ", " << y << ") is " << got.At(x, y) << ", not " << expected.At(x, y);
        return out.str();
      }
  return "";
}

class ComposedFile : public ::testing::Test {
 protected:
  void TearDown() override {
    SetMonitorsForTests(std::nullopt);
    SetDiskSpaceForTests(std::nullopt);
  }
  WallpaperFiles Files() const { return {folder_ / "Wallpaper.bmp", folder_ / "Wallpaper2.bmp"}; }
  // A picture file made by the test in its folder.
  std::string Picture(const std::string& name, const std::string& bytes) const {
    WriteBytes(folder_ / name, bytes);
    return folder_ / name;
  }
  std::string Flat(const std::string& name, Rgb colour) const {
    return Picture(name, FlatBmpFile(40, 40, colour.r, colour.g, colour.b));
  }
  TempFolder folder_;
};

struct Piece {
  int left, top, width, height;
};

}  // namespace

// The file is the monitors' bounding rectangle; spanned, each monitor's
// rectangle lies in it where it lies on the virtual screen from its top
// left; tiled from the primary's top left, a monitor left of or above the
// primary lands at the file's right or bottom, going on round the edge
// where it straddles the primary's column or row. Gaps show the
// background. The pieces are written out for each case, and for the tiling
// each pixel of each monitor is also looked up as the desktop tiles the
// file.
TEST_F(ComposedFile, EachMonitorsPictureLiesInItsRectangleOfTheFile) {
  const Rgb colours[] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}};
  const struct {
    const char* name;
    std::vector<MonitorArea> monitors;
    ComposedSpread spread;
    PictureSize file;
    std::vector<std::vector<Piece>> pieces;  // each monitor's, in the file
  } cases[] = {
      {"side by side, spanned",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)},
       ComposedSpread::Spanned,
       {70, 40},
       {{{0, 0, 40, 30}}, {{40, 0, 30, 40}}}},
      {"side by side, tiled",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)},
       ComposedSpread::TiledFromPrimary,
       {70, 40},
       {{{0, 0, 40, 30}}, {{40, 0, 30, 40}}}},
      {"left of the primary, named first, spanned",
       {MonitorAt(-30, 0, 30, 40), MonitorAt(0, 0, 40, 30, true)},
       ComposedSpread::Spanned,
       {70, 40},
       {{{0, 0, 30, 40}}, {{30, 0, 40, 30}}}},
      {"left of the primary, named first, tiled",
       {MonitorAt(-30, 0, 30, 40), MonitorAt(0, 0, 40, 30, true)},
       ComposedSpread::TiledFromPrimary,
       {70, 40},
       {{{40, 0, 30, 40}}, {{0, 0, 40, 30}}}},
      {"above, straddling the primary's left edge, spanned",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(-10, -40, 30, 40)},
       ComposedSpread::Spanned,
       {50, 70},
       {{{10, 40, 40, 30}}, {{0, 0, 30, 40}}}},
      {"above, straddling the primary's left edge, tiled",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(-10, -40, 30, 40)},
       ComposedSpread::TiledFromPrimary,
       {50, 70},
       {{{0, 0, 40, 30}}, {{40, 30, 10, 40}, {0, 30, 20, 40}}}},
      {"left and above, straddling the primary's top edge, spanned",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(-30, -20, 30, 40)},
       ComposedSpread::Spanned,
       {70, 50},
       {{{30, 20, 40, 30}}, {{0, 0, 30, 40}}}},
      {"left and above, straddling the primary's top edge, tiled",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(-30, -20, 30, 40)},
       ComposedSpread::TiledFromPrimary,
       {70, 50},
       {{{0, 0, 40, 30}}, {{40, 30, 30, 20}, {40, 0, 30, 20}}}},
      {"a gap between them",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(50, 5, 30, 40)},
       ComposedSpread::TiledFromPrimary,
       {80, 45},
       {{{0, 0, 40, 30}}, {{50, 5, 30, 40}}}},
      {"three, one below the primary, one left of it",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(5, 30, 30, 20), MonitorAt(-20, 10, 20, 15)},
       ComposedSpread::Spanned,
       {60, 50},
       {{{20, 0, 40, 30}}, {{25, 30, 30, 20}}, {{0, 10, 20, 15}}}},
      {"three, one below the primary, one left of it, tiled",
       {MonitorAt(0, 0, 40, 30, true), MonitorAt(5, 30, 30, 20), MonitorAt(-20, 10, 20, 15)},
       ComposedSpread::TiledFromPrimary,
       {60, 50},
       {{{0, 0, 40, 30}}, {{5, 30, 30, 20}}, {{40, 10, 20, 15}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::deque<std::string>> lists;
    for (size_t m = 0; m < c.monitors.size(); ++m)
      lists.push_back({Flat("monitor" + std::to_string(m) + ".bmp", colours[m])});
    Candidates candidates(lists);
    const ComposedInstall composed =
        ComposeWallpaperFile(c.monitors, candidates.Pictures(), Files(), Placement::Fill, c.spread, kBackground);
    ASSERT_EQ(composed.file, Files().first);
    ASSERT_EQ(composed.shown.size(), c.monitors.size());
    for (size_t m = 0; m < c.monitors.size(); ++m) EXPECT_EQ(composed.shown[m], lists[m].front());
    const BmpFile written = ParseBmp(ReadBytes(composed.file));
    EXPECT_EQ(written.bits, 24);
    EXPECT_EQ(written.layoutProblem, "");
    Pixels expected = Solid(c.file, kBackgroundRgb);
    for (size_t m = 0; m < c.pieces.size(); ++m)
      for (const Piece& piece : c.pieces[m])
        for (int y = piece.top; y < piece.top + piece.height; ++y)
          for (int x = piece.left; x < piece.left + piece.width; ++x)
            expected.rgb[static_cast<size_t>(y) * c.file.width + x] = colours[m];
    EXPECT_EQ(Difference(written.pixels, expected), "");
    if (c.spread != ComposedSpread::TiledFromPrimary || written.pixels.width != c.file.width) continue;
    // The desktop tiles the file from the primary's top left (0, 0): the
    // point (x, y) shows the file's pixel (x mod width, y mod height).
    for (size_t m = 0; m < c.monitors.size(); ++m) {
      const RECT& area = c.monitors[m].area;
      int wrong = 0;
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
          const int fx = ((x % c.file.width) + c.file.width) % c.file.width;
          const int fy = ((y % c.file.height) + c.file.height) % c.file.height;
          if (!(written.pixels.At(fx, fy) == colours[m])) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << "monitor " << m;
    }
  }
}

// Each monitor's picture is placed at the monitor's size as on one screen:
// fill, fit, stretch and Auto exactly as the single wallpaper file placed
// at that size, the system's own setting as fill; centre at the picture's
// own size in the middle of the monitor, cropped where larger; tile from
// the monitor's top left, repeated, clipped to the monitor.
TEST_F(ComposedFile, EachPictureIsPlacedOnItsMonitorAsOnOneScreen) {
  const std::vector<MonitorArea> monitors = {MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)};
  const PictureSize sizes[] = {{40, 30}, {30, 40}};
  const std::string wide = Picture("wide.bmp", PatternBmpFile(17, 9));
  const std::string tall = Picture("tall.bmp", PatternBmpFile(9, 17));
  const std::string small = Picture("small.bmp", PatternBmpFile(10, 8));
  const std::string tiny = Picture("tiny.bmp", PatternBmpFile(7, 4));
  const std::string large = Picture("large.bmp", PatternBmpFile(50, 44));
  for (const Placement placement : {Placement::Fill, Placement::Fit, Placement::Stretch, Placement::Auto,
                                    Placement::AsWindowsHas}) {
    SCOPED_TRACE(PlacementValue(placement));
    const std::string pictures[] = {wide, tall};
    Candidates candidates({{wide}, {tall}});
    const ComposedInstall composed =
        ComposeWallpaperFile(monitors, candidates.Pictures(), Files(), placement, ComposedSpread::Spanned, kBackground);
    const Pixels written = ReadBmpFile(composed.file);
    ASSERT_EQ(written.width, 70);
    int left = 0;
    for (size_t m = 0; m < 2; ++m) {
      SCOPED_TRACE("monitor " + std::to_string(m));
      const Placement onOneScreen = placement == Placement::AsWindowsHas ? Placement::Fill : placement;
      const WallpaperFiles single = {folder_ / "single.bmp", ""};
      ConvertPictureToWallpaper(pictures[m], PictureFormat::Bmp, single, 24, kBackground,
                                {true, onOneScreen, sizes[m], kBackground});
      EXPECT_EQ(Difference(Crop(written, left, 0, sizes[m].width, sizes[m].height), ReadBmpFile(single.first)), "");
      left += sizes[m].width;
    }
  }
  const struct {
    Placement placement;
    std::string pictures[2];
    // Where the picture's top left lies on each monitor (centre); tile
    // repeats it from 0, 0.
    int left[2], top[2];
  } cases[] = {
      {Placement::Centre, {small, large}, {15, -10}, {11, -2}},
      {Placement::Tile, {tiny, large}, {0, 0}, {0, 0}},
  };
  const PictureSize own[] = {{10, 8}, {50, 44}, {7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(PlacementValue(c.placement));
    Candidates candidates({{c.pictures[0]}, {c.pictures[1]}});
    const ComposedInstall composed = ComposeWallpaperFile(monitors, candidates.Pictures(), Files(), c.placement,
                                                          ComposedSpread::Spanned, kBackground);
    const Pixels written = ReadBmpFile(composed.file);
    ASSERT_EQ(written.width, 70);
    int monitorLeft = 0;
    for (size_t m = 0; m < 2; ++m) {
      SCOPED_TRACE("monitor " + std::to_string(m));
      const PictureSize picture = c.pictures[m] == small ? own[0] : c.pictures[m] == large ? own[1] : own[2];
      Pixels expected;
      expected.width = sizes[m].width;
      expected.height = sizes[m].height;
      for (int y = 0; y < sizes[m].height; ++y)
        for (int x = 0; x < sizes[m].width; ++x) {
          int px = x - c.left[m], py = y - c.top[m];
          if (c.placement == Placement::Tile) {
            px %= picture.width;
            py %= picture.height;
          }
          const bool inside = px >= 0 && py >= 0 && px < picture.width && py < picture.height;
          expected.rgb.push_back(inside ? Pattern(px, py) : kBackgroundRgb);
        }
      EXPECT_EQ(Difference(Crop(written, monitorLeft, 0, sizes[m].width, sizes[m].height), expected), "");
      monitorLeft += sizes[m].width;
    }
  }
}

// A candidate that cannot be shown is reported and the next one asked
// for the same monitor: one that cannot be opened, one whose rows break
// off part-way (its rectangle painted over by the next). A monitor whose
// candidates run out shows the background, a picture that broke off
// part-way painted over by it too; the other monitor shows its picture.
TEST_F(ComposedFile, APictureThatCannotBeShownGivesWayToTheNextOrTheBackground) {
  const std::vector<MonitorArea> monitors = {MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)};
  const std::string missing = folder_ / "missing.bmp";
  const std::string cut = Picture("cut.jpg", ReadBytes(FixturePath("truncated.jpg")));
  const Rgb red = {200, 30, 30}, green = {30, 200, 30};
  const std::string good = Flat("good.bmp", red), other = Flat("other.bmp", green);
  const Pixels redMonitor = Solid({40, 30}, red), greenMonitor = Solid({30, 40}, green),
               backgroundMonitor = Solid({40, 30}, kBackgroundRgb);
  {
    SCOPED_TRACE("replaced by the next candidate");
    Candidates candidates({{missing, cut, good}, {other}});
    const ComposedInstall composed = ComposeWallpaperFile(monitors, candidates.Pictures(), Files(), Placement::Fill,
                                                          ComposedSpread::Spanned, kBackground);
    EXPECT_EQ(composed.shown, (std::vector<std::optional<std::string>>{good, other}));
    EXPECT_EQ(candidates.cannotShow, (std::vector<std::pair<size_t, std::string>>{{0, missing}, {0, cut}}));
    EXPECT_EQ(candidates.asked, (std::vector<size_t>{0, 0, 0, 1}));
    const Pixels written = ReadBmpFile(composed.file);
    EXPECT_EQ(Difference(Crop(written, 0, 0, 40, 30), redMonitor), "");
    EXPECT_EQ(Difference(Crop(written, 40, 0, 30, 40), greenMonitor), "");
  }
  {
    SCOPED_TRACE("no candidate left");
    Candidates candidates({{cut}, {other}});
    const ComposedInstall composed = ComposeWallpaperFile(monitors, candidates.Pictures(), Files(), Placement::Fill,
                                                          ComposedSpread::Spanned, kBackground);
    EXPECT_EQ(composed.shown, (std::vector<std::optional<std::string>>{std::nullopt, other}));
    EXPECT_EQ(candidates.cannotShow, (std::vector<std::pair<size_t, std::string>>{{0, cut}}));
    const Pixels written = ReadBmpFile(composed.file);
    EXPECT_EQ(Difference(Crop(written, 0, 0, 40, 30), backgroundMonitor), "");
    EXPECT_EQ(Difference(Crop(written, 40, 0, 30, 40), greenMonitor), "");
  }
}

// Where no monitor gets a picture, nothing is written: the file of the
// last change stays, and no temporary file is left.
TEST_F(ComposedFile, NoPictureForAnyMonitorWritesNothing) {
  const std::vector<MonitorArea> monitors = {MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)};
  WriteBytes(Files().first, FlatBmpFile(3, 2, 1, 2, 3));
  Candidates candidates({{folder_ / "missing.bmp"}, {}});
  const ComposedInstall composed = ComposeWallpaperFile(monitors, candidates.Pictures(), Files(), Placement::Fill,
                                                        ComposedSpread::Spanned, kBackground);
  EXPECT_EQ(composed.file, "");
  EXPECT_EQ(composed.shown, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
  EXPECT_EQ(candidates.cannotShow.size(), 1u);
  EXPECT_EQ(ReadBytes(Files().first), FlatBmpFile(3, 2, 1, 2, 3));
  EXPECT_EQ(FolderEntries(folder_.Path()), (std::vector<std::string>{"Wallpaper.bmp"}));
  // No monitor at all: nothing asked, nothing written.
  Candidates none({});
  EXPECT_EQ(ComposeWallpaperFile({}, none.Pictures(), Files(), Placement::Fill, ComposedSpread::Spanned, kBackground)
                .file,
            "");
  EXPECT_TRUE(none.asked.empty());
}

// A full disk is the wallpaper file's failure, not a picture's: it ends
// the change as it comes, no other candidate asked, the old file whole and
// no temporary file left.
TEST_F(ComposedFile, AFailureOfTheFileEndsTheComposition) {
  const std::vector<MonitorArea> monitors = {MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)};
  WriteBytes(Files().first, FlatBmpFile(3, 2, 1, 2, 3));
  const std::string first = Flat("a.bmp", {200, 30, 30}), second = Flat("b.bmp", {30, 200, 30});
  // Room for the headers and a few rows of the file (70 x 40 pixels).
  SetDiskSpaceForTests(2000);
  Candidates candidates({{first, second}, {second}});
  const std::optional<Failure> failure = FailureOf([&] {
    ComposeWallpaperFile(monitors, candidates.Pictures(), Files(), Placement::Fill, ComposedSpread::Spanned,
                         kBackground);
  });
  SetDiskSpaceForTests(std::nullopt);
  ASSERT_TRUE(failure);
  EXPECT_FALSE(failure->OfPicture());
  EXPECT_EQ(failure->Activity(), FailureActivity::WritingWallpaper);
  EXPECT_TRUE(candidates.cannotShow.empty());
  EXPECT_EQ(ReadBytes(Files().first), FlatBmpFile(3, 2, 1, 2, 3));
  EXPECT_EQ(FolderEntries(folder_.Path()), (std::vector<std::string>{"Wallpaper.bmp", "a.bmp", "b.bmp"}));
}

// Where the file cannot be swapped in (another program holds it open) the
// file beside it takes the composition, with the same pictures: none is
// asked for twice.
TEST_F(ComposedFile, AFileHeldOpenIsComposedBesideWithTheSamePictures) {
  const std::vector<MonitorArea> monitors = {MonitorAt(0, 0, 40, 30, true), MonitorAt(40, 0, 30, 40)};
  WriteBytes(Files().first, FlatBmpFile(3, 2, 1, 2, 3));
  const std::string first = Flat("a.bmp", {200, 30, 30}), second = Flat("b.bmp", {30, 200, 30});
  Candidates candidates({{first, second}, {second}});
  ComposedInstall composed;
  {
    FileHandle holder(CreateFileA(Files().first.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    composed = ComposeWallpaperFile(monitors, candidates.Pictures(), Files(), Placement::Fill,
                                    ComposedSpread::Spanned, kBackground);
  }
  EXPECT_EQ(composed.file, Files().second);
  EXPECT_EQ(candidates.asked, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(composed.shown, (std::vector<std::optional<std::string>>{first, second}));
  EXPECT_EQ(ReadBytes(Files().first), FlatBmpFile(3, 2, 1, 2, 3));
  const Pixels written = ReadBmpFile(Files().second);
  ASSERT_EQ(written.width, 70);
  EXPECT_EQ(written.At(0, 0), (Rgb{200, 30, 30}));
  EXPECT_EQ(written.At(69, 39), (Rgb{30, 200, 30}));
}

// Nothing of a layout is kept from one change to the next: the monitors
// of each change's moment make its file.
TEST_F(ComposedFile, EachChangeComposesForTheMonitorsOfItsMoment) {
  const std::string picture = Flat("a.bmp", {200, 30, 30});
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(40, 0, 30, 40), MonitorAt(0, 0, 40, 30, true)});
  Candidates docked({{picture}, {picture}});
  ComposeWallpaperFile(SystemMonitorAreas(), docked.Pictures(), Files(), Placement::Fill, ComposedSpread::Spanned,
                       kBackground);
  EXPECT_EQ(ReadBmpFile(Files().first).width, 70);
  // Undocked: the laptop's own screen alone, of another size.
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(0, 0, 32, 24, true)});
  Candidates undocked({{picture}});
  ComposeWallpaperFile(SystemMonitorAreas(), undocked.Pictures(), Files(), Placement::Fill, ComposedSpread::Spanned,
                       kBackground);
  const Pixels alone = ReadBmpFile(Files().first);
  EXPECT_EQ(alone.width, 32);
  EXPECT_EQ(alone.height, 24);
  EXPECT_EQ(undocked.asked, (std::vector<size_t>{0}));
}

// Two 24-megapixel photos for two monitors of 1920 x 1080 need no more
// memory than one change: one decoder at a time, each decoded at the size
// it is shown, its rows going to the file as they come.
TEST_F(ComposedFile, TwoLargePhotosAreComposedInTheMemoryOfOneChange) {
  // Copied by the system, so that no copy of the files raises the peak
  // before it is measured.
  const std::string a = folder_ / "a.jpg", b = folder_ / "b.jpg";
  ASSERT_TRUE(CopyFileA(FixturePath("huge.jpg").c_str(), a.c_str(), TRUE));
  ASSERT_TRUE(CopyFileA(FixturePath("huge.jpg").c_str(), b.c_str(), TRUE));
  const size_t before = PeakWorkingSetBytes();
  Candidates candidates({{a}, {b}});
  const ComposedInstall composed =
      ComposeWallpaperFile({MonitorAt(0, 0, 1920, 1080, true), MonitorAt(1920, 0, 1920, 1080)},
                           candidates.Pictures(), Files(), Placement::Fill, ComposedSpread::Spanned, kBackground);
  const size_t peak = PeakWorkingSetBytes();
  EXPECT_EQ(composed.shown, (std::vector<std::optional<std::string>>{a, b}));
  EXPECT_LT(peak - before, size_t{8} << 20) << "peak " << (peak >> 20) << " MB, before " << (before >> 20) << " MB";
  const std::string written = ReadBytes(composed.file);
  EXPECT_EQ(Field32(written, 18), 3840u);
  EXPECT_EQ(Field32(written, 22), 1080u);
}
