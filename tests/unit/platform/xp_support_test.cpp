#include "core/platform/xp_support.h"

#include <gtest/gtest.h>

TEST(WidenTickCount, CountsEachWrapOfTheThirtyTwoBitCount) {
  struct Step {
    DWORD now;
    ULONGLONG widened;
  };
  const Step steps[] = {
      {0xFFFFFF00u, 0xFFFFFF00ull},   // the first value as it is
      {0xFFFFFFFFu, 0xFFFFFFFFull},
      {0x00000010u, 0x100000010ull},  // wrapped
      {0x00000010u, 0x100000010ull},  // no time passed: no wrap
      {0x7FFFFFFFu, 0x17FFFFFFFull},
      {0x00000001u, 0x200000001ull},  // wrapped again
  };
  TickCountWidener widener;
  for (const Step& step : steps) EXPECT_EQ(WidenTickCount(widener, step.now), step.widened) << step.now;
}

TEST(MurivoGetTickCount64, GivesTheSystemsCountWhereThereIsOne) {
  // Wine, like every Windows from Vista on, has GetTickCount64; the
  // runtime's import of it ends up here.
  auto system = reinterpret_cast<ULONGLONG(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
  ASSERT_NE(system, nullptr);
  ULONGLONG before = system();
  ULONGLONG ours = MurivoGetTickCount64();
  ULONGLONG after = system();
  EXPECT_GE(ours, before);
  EXPECT_LE(ours, after);
}
