#include "core/platform/monitors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "support/system_seam.h"

namespace {

bool Same(const std::vector<MonitorArea>& a, const std::vector<MonitorArea>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!EqualRect(&a[i].area, &b[i].area) || a[i].primary != b[i].primary) return false;
  return true;
}

}  // namespace

// The primary first, the others in the order the system names them, each
// rectangle as the system gives it (negative coordinates left of and above
// the primary); asked again at every call.
TEST(SystemMonitorAreas, NamesThePrimaryFirstAndTheOthersInTheSystemsOrder) {
  const MonitorArea left = MonitorAt(-1280, 56, 1280, 1024), primary = MonitorAt(0, 0, 1920, 1080, true),
                    above = MonitorAt(200, -1200, 1600, 1200), right = MonitorAt(1920, 0, 1080, 1920);
  const struct {
    const char* name;
    std::vector<MonitorArea> named, expected;
  } cases[] = {
      {"primary first", {primary, left, right}, {primary, left, right}},
      {"primary last", {left, above, primary}, {primary, left, above}},
      {"primary between", {right, primary, above, left}, {primary, right, above, left}},
      {"one", {primary}, {primary}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetMonitorsForTests(c.named);
    EXPECT_TRUE(Same(SystemMonitorAreas(), c.expected));
  }
  SetMonitorsForTests(std::nullopt);
}

// Under Wine the desktop has one monitor, the primary, the screen's size
// at 0, 0, whatever the X server offers.
TEST(SystemMonitorAreas, UnderWineNamesTheScreenAlone) {
  const std::vector<MonitorArea> monitors = SystemMonitorAreas();
  ASSERT_EQ(monitors.size(), 1u);
  EXPECT_TRUE(monitors[0].primary);
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  EXPECT_TRUE(EqualRect(&monitors[0].area, &screen));
}
