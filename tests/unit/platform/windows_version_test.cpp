#include "core/platform/windows_version.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "support/system_seam.h"

namespace {

class WindowsVersionTest : public ::testing::Test {
 protected:
  void TearDown() override { SetWindowsVersionForTests(std::nullopt); }
};

}  // namespace

// Each version the system may report against the two the program tells
// apart: Windows 7 (the desktop fits and fills) and Windows 8 (the desktop
// spans the monitors and is always true colour); Windows 8.1 and 10 report
// 6.2 to a program that does not name them in its manifest.
TEST_F(WindowsVersionTest, TellsTheVersionsTheProgramTellsApart) {
  const struct {
    DWORD major, minor;
    bool seven, eight;
  } cases[] = {
      {5, 1, false, false},  // XP
      {5, 2, false, false},  // XP x64, Server 2003
      {6, 0, false, false},  // Vista
      {6, 1, true, false},   // 7
      {6, 2, true, true},    // 8, and later ones unnamed
      {6, 3, true, true},    // 8.1
      {10, 0, true, true},   // 10, 11
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    SetWindowsVersionForTests(WindowsVersionForTests{c.major, c.minor});
    EXPECT_EQ(WindowsAtLeast(6, 1), c.seven);
    EXPECT_EQ(WindowsAtLeast(6, 2), c.eight);
  }
}
