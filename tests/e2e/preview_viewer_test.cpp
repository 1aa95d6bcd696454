// The preview box and the full-screen viewer of the real window run, read
// from the screen as the user sees it, driven by real keys and clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/fixtures.h"
#include "support/murivo_driver.h"
#include "support/program_boxes.h"
#include "support/screen.h"
#include "support/test_groups.h"
#include "ui/preview_box.h"

namespace {

constexpr int kViewId = IDC_VIEW, kAddId = IDC_ADD, kSaveId = IDC_SAVE;

// The picture area inside the frame, and the frame's one-pixel border (its
// last column and row inclusive), in the main window's client area.
constexpr int kX = PreviewPicture.left, kY = PreviewPicture.top;
constexpr int kW = PreviewPicture.right - PreviewPicture.left, kH = PreviewPicture.bottom - PreviewPicture.top;
constexpr int kLeft = PreviewFrame.left, kTop = PreviewFrame.top;
constexpr int kRight = PreviewFrame.right - 1, kBottom = PreviewFrame.bottom - 1;

struct Expected {
  std::string reference;  // a fixture picture; empty: the grey wipe
  Stretch stretch = Stretch::Averaged;
  // With the grey wipe: why the picture cannot be shown, in dark letters
  // inside the box, clear of its edges.
  bool reason = false;
};

// What the preview box on the screen differs in from what it should show:
// empty when it shows it.
std::string PreviewProblem(const Pixels& screen, POINT origin, const Expected& expected) {
  if (!screen.problem.empty()) return screen.problem;
  const int x0 = origin.x, y0 = origin.y;
  for (int x = kLeft; x <= kRight; ++x)
    for (int y : {kTop, kBottom})
      if (!(screen.At(x0 + x, y0 + y) == kBlack)) return "frame not black at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  for (int y = kTop; y <= kBottom; ++y)
    for (int x : {kLeft, kRight})
      if (!(screen.At(x0 + x, y0 + y) == kBlack)) return "frame not black at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  if (expected.reference.empty()) {
    int letters = 0;
    for (int y = kY; y < kY + kH; ++y)
      for (int x = kX; x < kX + kW; ++x) {
        const bool edge = x < kX + 4 || x >= kX + kW - 4 || y < kY + 4 || y >= kY + kH - 4;
        const Rgb& pixel = screen.At(x0 + x, y0 + y);
        if (expected.reason && !edge && !(pixel == kLightGrey)) {
          letters += pixel.r + pixel.g + pixel.b < 3 * 96;
          continue;
        }
        if (!(pixel == kLightGrey)) return "not grey at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    if (expected.reason && letters < 100) return "no words in the box";
    return {};
  }
  std::string first;
  const int wrong = CountStretchMismatches(screen, x0 + kX, y0 + kY, kW, kH, ReadBmpFile(FixturePath(expected.reference)),
                                           expected.stretch, 0, &first);
  return wrong ? std::to_string(wrong) + " pixels differ, first " + first : std::string();
}

std::string FullScreenProblem(const Pixels& screen, const std::string& reference) {
  if (!screen.problem.empty()) return screen.problem;
  std::string first;
  const int wrong = CountStretchMismatches(screen, 0, 0, screen.width, screen.height,
                                           ReadBmpFile(FixturePath(reference)), Stretch::Averaged, 0, &first);
  return wrong ? std::to_string(wrong) + " pixels differ, first " + first : std::string();
}

class PreviewViewerTest : public ::testing::Test {
 protected:
  // Copies of the fixtures in the program's folder, listed in MV.ini.
  std::vector<std::string> List(const std::vector<std::pair<std::string, std::string>>& pictures) {
    std::vector<std::string> paths;
    for (const auto& [fixture, as] : pictures) paths.push_back(folder_.CopyFixture(fixture, as));
    folder_.WriteIni(SettingsText({.names = paths, .shown = std::string(paths.size(), '0')}));
    return paths;
  }

  POINT ClientOrigin(const WindowRun& run) const {
    POINT origin = {0, 0};
    ClientToScreen(run.MainWindow(), &origin);
    return origin;
  }
  HWND Viewer(const WindowRun& run) const {
    const std::vector<HWND> viewers = AllTopLevelWindows(run.ProcessId(), "TViewMV");
    return viewers.size() == 1 ? viewers[0] : nullptr;
  }

  std::string WaitForPreview(WindowRun& run, const Expected& expected) {
    const POINT origin = ClientOrigin(run);
    return run.WaitForScreen([&](const Pixels& screen) { return PreviewProblem(screen, origin, expected); });
  }
  std::string WaitForFullScreen(WindowRun& run, const std::string& reference) {
    return run.WaitForScreen([&](const Pixels& screen) { return FullScreenProblem(screen, reference); });
  }

  ProgramFolder folder_;
};
GROUPED_SUITE(kRunsAlone, PreviewViewerTest);

TEST_F(PreviewViewerTest, PreviewShowsTheSelectedPictureStretchedIntoItsFrame) {
  const auto paths = List({{"colour.jpg", "a colour.jpg"}, {"picture.bmp", "b picture.bmp"}});
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND caption = run.Control(0);
  // Nothing selected: the grey box in its frame, no caption.
  EXPECT_EQ(WaitForPreview(run, {}), "");
  EXPECT_EQ(WindowTextOf(caption), "");

  ASSERT_TRUE(run.SelectRow(0));
  EXPECT_EQ(WaitForPreview(run, {"colour.ref.bmp"}), "");
  EXPECT_EQ(WindowTextOf(caption), "[" + paths[0] + "]");
  EXPECT_EQ(run.PathText(), paths[0]);
  // A repaint that erases the window draws it again from the cache.
  InvalidateRect(run.MainWindow(), nullptr, TRUE);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(WaitForPreview(run, {"colour.ref.bmp"}), "");

  // A bitmap is scaled by the system's loader, which may blend neighbours.
  ASSERT_TRUE(run.SelectRow(1));
  EXPECT_EQ(WaitForPreview(run, {"picture.bmp", Stretch::Blended}), "");
  EXPECT_EQ(WindowTextOf(caption), "[" + paths[1] + "]");

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

TEST_F(PreviewViewerTest, ViewerCoversTheScreenStepsWithTheArrowKeysAndHides) {
  const auto paths = List({{"colour.jpg", "1.jpg"}, {"progressive.jpg", "2.jpg"}, {"flat.jpg", "3.jpg"}});
  const char* references[] = {"colour.ref.bmp", "progressive.ref.bmp", "flat.ref.bmp"};
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND viewer = Viewer(run);
  ASSERT_NE(viewer, nullptr);
  auto shown = [&] { return IsWindowVisible(viewer) != 0; };

  ASSERT_TRUE(run.SelectRow(1));
  ASSERT_TRUE(run.Press(kViewId));
  ASSERT_TRUE(shown());
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const RECT rect = WindowRect(viewer);
  EXPECT_TRUE(EqualRect(&rect, &screen));
  EXPECT_EQ(WaitForFullScreen(run, references[1]), "");

  // Down and Up step, without wrapping at either end.
  ASSERT_TRUE(RealInput("key Down"));
  EXPECT_EQ(WaitForFullScreen(run, references[2]), "");
  ASSERT_TRUE(RealInput("key Down"));
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Selection(), 2);
  EXPECT_EQ(run.PathText(), paths[2]);
  EXPECT_EQ(WaitForFullScreen(run, references[2]), "");
  ASSERT_TRUE(RealInput("key Up key Up key Up"));
  EXPECT_EQ(WaitForFullScreen(run, references[0]), "");
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Selection(), 0);
  EXPECT_TRUE(shown());

  // Esc hides it; the window shows the last picture viewed in all three.
  ASSERT_TRUE(RealInput("key Escape"));
  ASSERT_TRUE(run.WaitUntil([&] { return !shown(); }));
  EXPECT_EQ(WaitForPreview(run, {references[0]}), "");
  EXPECT_EQ(run.Selection(), 0);
  EXPECT_EQ(run.PathText(), paths[0]);
  EXPECT_EQ(WindowTextOf(run.Control(0)), "[" + paths[0] + "]");

  // A click hides it.
  ASSERT_TRUE(run.Press(kViewId));
  ASSERT_TRUE(RealInput("key Down"));
  EXPECT_EQ(WaitForFullScreen(run, references[1]), "");
  ASSERT_TRUE(RealInput("mousemove 500 400 click 1"));
  ASSERT_TRUE(run.WaitUntil([&] { return !shown(); }));
  EXPECT_EQ(WaitForPreview(run, {references[1]}), "");
  EXPECT_EQ(run.Selection(), 1);
  EXPECT_EQ(run.PathText(), paths[1]);

  // Alt+F4 hides it and leaves it for the next view.
  ASSERT_TRUE(run.Press(kViewId));
  ASSERT_TRUE(shown());
  ASSERT_TRUE(RealInput("key alt+F4"));
  ASSERT_TRUE(run.WaitUntil([&] { return !shown(); }));
  EXPECT_TRUE(IsWindow(viewer));
  EXPECT_TRUE(IsWindowVisible(run.MainWindow()));
  ASSERT_TRUE(run.Press(kViewId));
  EXPECT_TRUE(shown());
  EXPECT_EQ(WaitForFullScreen(run, references[1]), "");
  ASSERT_TRUE(RealInput("key Escape"));
  ASSERT_TRUE(run.WaitUntil([&] { return !shown(); }));

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

// The rows of a screen area that hold the caption's ink (its dark
// letters), top row 0.
std::vector<int> InkedRows(const Pixels& area) {
  std::vector<int> rows;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const Rgb& c = area.At(x, y);
      if (c.r + c.g + c.b < 3 * 96) {
        rows.push_back(y);
        break;
      }
    }
  return rows;
}

// The caption above the preview is one line for a path of any length: a
// long one is shortened in the middle rather than wrapped at its spaces
// into a second line that the label cuts in half. Read from the screen:
// the long path's letters stand in the rows of a short path's one line,
// and fill the label's width.
TEST_F(PreviewViewerTest, TheCaptionShowsALongPathOnOneLine) {
  const auto paths = List({{"picture.bmp", "a.bmp"},
                           {"picture.bmp", "b the picture of a long summer afternoon by the sea with all of us.bmp"}});
  WindowRun run(folder_);
  ASSERT_TRUE(run.WaitUntilReady());
  HWND caption = run.Control(0);
  const RECT client = ChildRect(run.MainWindow(), caption);
  POINT origin = ClientOrigin(run);
  const RECT area = {origin.x + client.left, origin.y + client.top, origin.x + client.right, origin.y + client.bottom};
  // The rows of the caption's ink once it shows the path (the system's
  // drawing reaches the screen a moment later).
  auto inkOf = [&](const std::string& path) {
    Pixels shown;
    std::vector<int> rows;
    run.WaitUntil(
        [&] {
          shown = CaptureScreenArea(area);
          rows = InkedRows(shown);
          return WindowTextOf(caption) == "[" + path + "]" && !rows.empty();
        },
        5000);
    return std::make_pair(shown, rows);
  };

  ASSERT_TRUE(run.SelectRow(0));
  const auto [shortShown, shortRows] = inkOf(paths[0]);
  ASSERT_FALSE(shortRows.empty()) << "no caption on the screen";
  ASSERT_TRUE(run.SelectRow(1));
  const auto [longShown, longRows] = inkOf(paths[1]);
  ASSERT_FALSE(longRows.empty()) << "no caption on the screen";
  for (int row : longRows)
    EXPECT_TRUE(row >= shortRows.front() && row <= shortRows.back())
        << "ink in row " << row << ", outside the one line of rows " << shortRows.front() << " to " << shortRows.back();
  // Shortened to the label's width: letters near both of its ends.
  int left = longShown.width, right = -1;
  for (int y : longRows)
    for (int x = 0; x < longShown.width; ++x) {
      const Rgb& c = longShown.At(x, y);
      if (c.r + c.g + c.b < 3 * 96) left = std::min(left, x), right = std::max(right, x);
    }
  EXPECT_LT(left, 12);
  EXPECT_GT(right, longShown.width - 12);
  // The label's text stays the whole path.
  EXPECT_EQ(WindowTextOf(caption), "[" + paths[1] + "]");

  EXPECT_EQ(run.Close(), 0u);
  EXPECT_TRUE(run.Boxes().empty());
}

TEST_F(PreviewViewerTest, DamagedJpegIsReportedOnceAndTheUnsavedListCanBeSaved) {
  const auto paths = List({{"picture.bmp", "a.bmp"}, {"damaged.jpg", "b damaged.jpg"}});
  const std::string added = folder_.CopyFixture("colour.jpg", "c.jpg");
  const ExpectedBox report = PictureFailureBox(paths[1], kDamagedPicture);
  WindowRun run(folder_, {.boxes = {report, report, report}});
  ASSERT_TRUE(run.WaitUntilReady());
  // An edit not yet saved.
  run.SetPathText(added);
  ASSERT_TRUE(run.Press(kAddId));
  const std::vector<std::string> rows = {paths[0], paths[1], added};
  ASSERT_EQ(run.ListRows(), rows);

  ASSERT_TRUE(run.SelectRow(1));
  ASSERT_EQ(run.Boxes().size(), 1u);
  const BoxSeen box = run.Boxes()[0];
  EXPECT_EQ(box.caption, "Murivo");
  EXPECT_EQ(box.owner, run.MainWindow());
  EXPECT_EQ(box.icon, IconColour::Yellow);
  // The window goes on: the caption names the picture, the box says why
  // it cannot be shown, and repaints say nothing more.
  EXPECT_EQ(WaitForPreview(run, {.reason = true}), "");
  EXPECT_EQ(WindowTextOf(run.Control(0)), "[" + paths[1] + "]");
  for (int i = 0; i < 3; ++i) {
    InvalidateRect(run.MainWindow(), nullptr, TRUE);
    ASSERT_TRUE(run.Settle());
  }
  EXPECT_EQ(run.Boxes().size(), 1u);

  // The view command asks again: one more box, and the viewer is gone.
  ASSERT_TRUE(run.Press(kViewId));
  EXPECT_EQ(run.Boxes().size(), 2u);
  EXPECT_FALSE(IsWindowVisible(Viewer(run)));
  EXPECT_TRUE(IsWindowVisible(run.MainWindow()));
  // So does Enter on the list box. A box hands the keyboard back to the
  // main window itself; closing the viewer gives it to the list box, and
  // the row is then chosen without a notice, so that only Enter asks.
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_TRUE(run.Press(kViewId));
  ASSERT_TRUE(RealInput("key Escape"));
  ASSERT_TRUE(run.WaitUntil([&] { return !IsWindowVisible(Viewer(run)); }));
  SendMessageTimeoutW(run.Control(WindowRun::kListId), LB_SETCURSEL, 1, 0, SMTO_NORMAL, kRunTimeoutMs, nullptr);
  ASSERT_EQ(run.Boxes().size(), 2u);
  ASSERT_TRUE(RealInput("key Return"));
  EXPECT_TRUE(run.WaitUntil([&] { return run.Boxes().size() == 3u; }));
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Boxes().size(), 3u);
  EXPECT_FALSE(IsWindowVisible(Viewer(run)));
  EXPECT_EQ(run.ListRows(), rows);
  EXPECT_EQ(run.Selection(), 1);

  ASSERT_TRUE(run.Press(kSaveId));
  EXPECT_EQ(folder_.ReadIni(), SettingsText({.names = rows, .shown = "000"}));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 3u) << "saved: nothing is asked at closing";
}

// A row chosen with the mouse is selected when the button goes down and
// notified when it comes up; a repaint in between is the first to try the
// picture, and its box is the selection's only one.
TEST_F(PreviewViewerTest, DamagedJpegRepaintedBeforeItsSelectionNoticeIsReportedOnce) {
  const auto paths = List({{"picture.bmp", "a.bmp"}, {"damaged.jpg", "b damaged.jpg"}});
  const ExpectedBox report = PictureFailureBox(paths[1], kDamagedPicture);
  WindowRun run(folder_, {.boxes = {report, report}});
  ASSERT_TRUE(run.WaitUntilReady());
  ASSERT_TRUE(run.SelectRow(0));
  ASSERT_TRUE(run.Boxes().empty());

  // The press: the damaged row is selected, and the window repaints.
  SendMessageTimeoutW(run.Control(WindowRun::kListId), LB_SETCURSEL, 1, 0, SMTO_NORMAL, kRunTimeoutMs, nullptr);
  InvalidateRect(run.MainWindow(), nullptr, FALSE);
  ASSERT_TRUE(run.WaitUntil([&] { return run.Boxes().size() == 1u; }));
  // The release's notice, while the repaint's box goes or after it.
  ASSERT_TRUE(run.Command(WindowRun::kListId, LBN_SELCHANGE));
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Boxes().size(), 1u);
  EXPECT_EQ(WindowTextOf(run.Control(0)), "[" + paths[1] + "]");

  // The view command asks again.
  ASSERT_TRUE(run.Press(kViewId));
  EXPECT_EQ(run.Boxes().size(), 2u);
  EXPECT_FALSE(IsWindowVisible(Viewer(run)));
  EXPECT_EQ(run.Close(), 0u);
  EXPECT_EQ(run.Boxes().size(), 2u);
}

}  // namespace
