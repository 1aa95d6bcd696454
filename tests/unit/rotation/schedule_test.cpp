#include "core/rotation/schedule.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/rotation/session.h"
#include "support/temp_folder.h"

TEST(DayNumber, RoundsTheExactQuarterSumHalfToEven) {
  const struct {
    int y, m, d, day;
  } cases[] = {
      {2023, 12, 31, 739298}, {2024, 1, 1, 739298},   {2024, 2, 28, 739355}, {2024, 2, 29, 739356},
      {2024, 3, 1, 739358},   {2024, 3, 15, 739372},  {2024, 3, 16, 739374}, {2024, 3, 17, 739374},
      {2024, 3, 18, 739376},  {2023, 5, 10, 739063},  {2026, 12, 31, 740394}, {2027, 1, 1, 740393},
      {2024, 6, 17, 739466},
      {2022, 2, 1, 738598},  // Y mod 4 = 2 and an even month: 738597.5 goes up to the even neighbour
  };
  for (const auto& c : cases) EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.day) << c.y << '-' << c.m << '-' << c.d;
}

TEST(CheckSchedule, ComparesTheMagnitudeOfTheDifference) {
  const int today = TodayDayNumber();
  const struct {
    int frequence, lastChange, count;
    bool dueBefore, due;
  } cases[] = {
      {3, today - 2, 4, false, false},  {3, today - 3, 4, false, true}, {3, today + 3, 4, false, true},
      {3, today + 2, 4, false, false},  {0, today, 1, false, true},     {-5, today, 1, false, true},
      {1, today, 4, true, true},  // never cleared here
      {1, 0, 0, true, false},     // an empty list: nothing is due
      {INT_MAX, today, 4, false, false},
      {1, INT_MIN, 4, false, true},  // the difference wraps at 32 bits; its magnitude still counts
  };
  for (const auto& c : cases) {
    RotationSession session_;
    session_.rotation.intervalDays = c.frequence;
    session_.rotation.lastChangeDay = c.lastChange;
    session_.statedCount = c.count;
    session_.changeDue = c.dueBefore;
    CheckSchedule(session_);
    EXPECT_EQ(session_.changeDue, c.due) << c.frequence << ' ' << c.lastChange - today << ' ' << c.count;
    EXPECT_EQ(session_.rotation.lastChangeDay, c.due ? today : c.lastChange);
  }
}

TEST(ScheduleOn, DecidesFromTheDayTheIntervalAndTheCountAlone) {
  const struct {
    int today, interval, count;
    bool dueBefore;
    int lastChange;
    bool changeNow, due;
    int lastChangeAfter;
  } cases[] = {
      {739466, 3, 4, false, 739464, false, false, 739464},       // two days of three
      {739466, 3, 4, false, 739463, false, true, 739466},        // three days
      {739466, 3, 4, false, 739469, false, true, 739466},        // three days ahead: the magnitude counts
      {739466, 3, 4, false, 739465, true, true, 739466},         // asked for now
      {739466, 3, 4, true, 739466, false, true, 739466},         // due stays due
      {739466, 0, 1, false, 739466, false, true, 739466},        // 0 days: every time
      {739466, 1, 0, true, 739000, true, false, 739000},         // no pictures: never due
      {739466, 1, -3, false, 739000, false, true, 739466},       // only a count of 0 stops it
      {739466, INT_MAX, 4, false, 739466, false, false, 739466},
      {5, 1, 4, false, INT_MIN, false, true, 5},                 // the difference wraps at 32 bits
  };
  for (const auto& c : cases) {
    const ScheduleState after = ScheduleOn(c.today, c.interval, c.count, {c.dueBefore, c.lastChange}, c.changeNow);
    EXPECT_EQ(after.due, c.due) << c.today << ' ' << c.interval << ' ' << c.count << ' ' << c.lastChange;
    EXPECT_EQ(after.lastChangeDay, c.lastChangeAfter) << c.today << ' ' << c.lastChange;
  }
}
