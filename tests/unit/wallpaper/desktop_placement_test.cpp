#include "core/wallpaper/desktop_placement.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/system_seam.h"

namespace {

class PlanDesktopTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMonitorsForTests(std::nullopt); }
};

}  // namespace

// A placement that scales is written into the file at the size of the
// largest monitor (by its pixels) on every Windows, and the desktop's
// values name the placement (centre for a fit or a fill where the desktop
// cannot place them: the file holds them placed); the others keep the file
// as decoded and ask for no screen.
TEST_F(PlanDesktopTest, PlacesAPlacementThatScalesInTheFileAtTheLargestMonitorsSize) {
  // The largest lies left of the primary, the third below it.
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(0, 0, 1280, 1024, true), MonitorAt(-1920, -56, 1920, 1080),
                                               MonitorAt(0, 1024, 1600, 1200)});
  const bool fitsAndFills = DesktopFitsAndFills();
  const struct {
    Placement placement;
    bool placed;
    Placement style, styleBefore7;
  } cases[] = {
      {Placement::AsWindowsHas, false, Placement::AsWindowsHas, Placement::AsWindowsHas},
      {Placement::Fill, true, Placement::Fill, Placement::Centre},
      {Placement::Fit, true, Placement::Fit, Placement::Centre},
      {Placement::Stretch, true, Placement::Stretch, Placement::Stretch},
      {Placement::Auto, true, Placement::Auto, Placement::Centre},
      {Placement::Centre, false, Placement::Centre, Placement::Centre},
      {Placement::Tile, false, Placement::Tile, Placement::Tile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PlacementValue(c.placement));
    const DesktopPlan plan = PlanDesktop(c.placement);
    EXPECT_EQ(plan.placement, c.placement);
    EXPECT_EQ(plan.placedInFile, c.placed);
    EXPECT_EQ(plan.style, fitsAndFills ? c.style : c.styleBefore7);
    EXPECT_EQ(plan.screen.width, c.placed ? 1920 : 0);
    EXPECT_EQ(plan.screen.height, c.placed ? 1080 : 0);
  }
}

// The size is asked again at every install: a screen that has changed
// since the last change gets a file of its new size.
TEST_F(PlanDesktopTest, AsksTheMonitorsAgainAtEveryPlan) {
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(0, 0, 1920, 1080, true)});
  EXPECT_EQ(PlanDesktop(Placement::Fill).screen.width, 1920);
  SetMonitorsForTests(std::vector<MonitorArea>{MonitorAt(0, 0, 1080, 1920, true)});
  const DesktopPlan turned = PlanDesktop(Placement::Fill);
  EXPECT_EQ(turned.screen.width, 1080);
  EXPECT_EQ(turned.screen.height, 1920);
  // A system that names no monitor: the primary screen.
  SetMonitorsForTests(std::vector<MonitorArea>{});
  const DesktopPlan primary = PlanDesktop(Placement::Fit);
  EXPECT_EQ(primary.screen.width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(primary.screen.height, GetSystemMetrics(SM_CYSCREEN));
  // Under Wine the desktop has one monitor, the screen.
  SetMonitorsForTests(std::nullopt);
  const DesktopPlan one = PlanDesktop(Placement::Stretch);
  EXPECT_EQ(one.screen.width, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(one.screen.height, GetSystemMetrics(SM_CYSCREEN));
}
