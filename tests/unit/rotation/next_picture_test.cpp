#include "core/rotation/next_picture.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

// A rotation of as many pictures as flags: '1' shown, '0' unshown.
Rotation RotationOf(const std::string& flags) {
  Rotation rotation;
  for (size_t k = 0; k < flags.size(); ++k) rotation.pictures.push_back({"C:\\p" + std::to_string(k) + ".bmp", flags[k] == '1'});
  return rotation;
}

// '1' at position k: picture k was tried for this change already.
std::vector<bool> TriedOf(const std::string& marks) {
  std::vector<bool> tried;
  for (char mark : marks) tried.push_back(mark == '1');
  return tried;
}

// Draws answered from the script in order, each counted; running out
// fails the test.
Draw1024Source DrawsFrom(std::deque<int>& draws, size_t& taken) {
  return [&draws, &taken] {
    ++taken;
    if (draws.empty()) {
      ADD_FAILURE() << "more draws than scripted";
      return 0;
    }
    const int r = draws.front();
    draws.pop_front();
    return r;
  };
}

}  // namespace

TEST(ChooseNextPicture, FollowsTheFlagsTheTriedPicturesAndTheDraws) {
  const struct {
    const char* name;
    const char* flags;
    const char* tried;
    std::vector<int> draws;
    std::optional<size_t> position;
    bool newCycle;
    size_t drawsTaken;
  } cases[] = {
      {"an unshown picture drawn at once", "000", "", {1}, 1, false, 1},
      {"shown ones drawn again", "101", "", {0, 3, 4}, 1, false, 3},
      {"a draw maps by its remainder", "000", "", {1023}, 0, false, 1},
      {"the remainder of a larger list", "0000000", "", {1000}, 6, false, 1},
      {"a tried picture drawn again", "000", "11", {0, 4, 2}, 2, false, 3},
      {"all shown: the first picture opens the cycle", "111", "", {}, 0, true, 0},
      {"the last unshown tried: a new cycle at once", "110", "001", {}, 0, true, 0},
      {"the first tried in a new cycle: another drawn", "111", "1", {0, 3, 2}, 2, true, 3},
      {"a new cycle draws among all but the tried", "1111", "1001", {3, 1}, 1, true, 2},
      {"one unshown picture: no draw", "0", "", {}, 0, false, 0},
      {"one shown picture: a new cycle, no draw", "1", "", {}, 0, true, 0},
      {"one tried picture: nothing left", "0", "1", {}, std::nullopt, false, 0},
      {"every picture tried: nothing left", "010", "111", {}, std::nullopt, false, 0},
      {"an empty rotation: nothing", "", "", {}, std::nullopt, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::deque<int> draws(c.draws.begin(), c.draws.end());
    size_t taken = 0;
    const Draw1024Source draw = DrawsFrom(draws, taken);
    const Rotation rotation = RotationOf(c.flags);
    const std::optional<NextPicture> next = ChooseNextPicture(rotation, TriedOf(c.tried), draw);
    EXPECT_EQ(taken, c.drawsTaken);
    ASSERT_EQ(next.has_value(), c.position.has_value());
    if (!next) continue;
    EXPECT_EQ(next->position, *c.position);
    EXPECT_EQ(next->newCycle, c.newCycle);
  }
}

TEST(NewCycleOf, UnmarksAllButTheFirstAndKeepsTheRest) {
  Rotation rotation = RotationOf("1101");
  rotation.interval = 3;
  rotation.lastChangeDay = 739466;
  const Rotation cycled = NewCycleOf(rotation);
  ASSERT_EQ(cycled.pictures.size(), 4u);
  const bool shown[] = {true, false, false, false};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(cycled.pictures[k].shown, shown[k]) << k;
    EXPECT_EQ(cycled.pictures[k].path, "C:\\p" + std::to_string(k) + ".bmp");
  }
  EXPECT_EQ(cycled.interval, 3);
  EXPECT_EQ(cycled.lastChangeDay, 739466);
  EXPECT_FALSE(NewCycleOf(RotationOf("0")).pictures[0].shown);
  EXPECT_TRUE(NewCycleOf(RotationOf("1")).pictures[0].shown);
}

// The pictures of one change for several monitors, taken one after
// another: none comes twice, a cycle that runs out begins again for the
// rest of the change, and each is marked unless kept unmarked.
TEST(TakeNextPicture, TakesOnePictureForEachMonitorWithoutRepeatsAcrossACyclesEnd) {
  const struct {
    const char* name;
    const char* flags;
    size_t monitors;
    bool keepUnmarked;
    std::vector<int> draws;
    std::vector<std::optional<size_t>> positions;
    std::vector<bool> newCycles;
    const char* flagsAfter;
  } cases[] = {
      {"two unshown drawn, the first not again", "0000", 2, false, {1, 1, 3}, {1, 3}, {false, false}, "0101"},
      {"the cycle ends with the first: the second opens the new one", "1101", 2, false, {2}, {2, 0}, {false, true},
       "1000"},
      {"the new cycle's draw leaves out the change's pictures", "1110", 3, false, {3, 3, 2}, {3, 0, 2},
       {false, true, false}, "1010"},
      {"all shown: the first opens the cycle, the others drawn", "111", 2, false, {1}, {0, 1}, {true, false}, "110"},
      {"fewer pictures than monitors: the last gets none", "00", 3, false, {0, 1}, {0, 1, std::nullopt},
       {false, false, false}, "11"},
      {"kept unmarked: the flags stay", "0110", 2, true, {0, 3}, {0, 3}, {false, false}, "0110"},
      {"kept unmarked across the cycle's end", "1101", 2, true, {2}, {2, 0}, {false, true}, "1000"},
      {"one picture, two monitors", "1", 2, false, {}, {0, std::nullopt}, {true, false}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::deque<int> draws(c.draws.begin(), c.draws.end());
    size_t taken = 0;
    const Draw1024Source draw = DrawsFrom(draws, taken);
    Rotation rotation = RotationOf(c.flags);
    std::vector<bool> tried;
    for (size_t monitor = 0; monitor < c.monitors; ++monitor) {
      SCOPED_TRACE(monitor);
      const std::optional<NextPicture> next = TakeNextPicture(rotation, tried, c.keepUnmarked, draw);
      ASSERT_EQ(next.has_value(), c.positions[monitor].has_value());
      if (!next) continue;
      EXPECT_EQ(next->position, *c.positions[monitor]);
      EXPECT_EQ(next->newCycle, c.newCycles[monitor]);
      EXPECT_TRUE(tried[next->position]);
    }
    std::string flags;
    for (const Picture& picture : rotation.pictures) flags += picture.shown ? '1' : '0';
    EXPECT_EQ(flags, c.flagsAfter);
    EXPECT_TRUE(draws.empty()) << "a scripted draw was not taken";
  }
}
