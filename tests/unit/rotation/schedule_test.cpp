#include "core/rotation/schedule.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

#include "core/rotation/interval.h"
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
    session_.rotation.interval = c.frequence;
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
    const ScheduleState after =
        ScheduleOn({c.today, 0}, {c.interval, IntervalUnit::Days}, c.count, {c.dueBefore, c.lastChange}, c.changeNow);
    EXPECT_EQ(after.due, c.due) << c.today << ' ' << c.interval << ' ' << c.count << ' ' << c.lastChange;
    EXPECT_EQ(after.lastChangeDay, c.lastChangeAfter) << c.today << ' ' << c.lastChange;
  }
}

namespace {

// The minute of a UTC time, as the settings file writes it.
int64_t At(const char* time) { return *ParseMinuteText(time); }

}  // namespace

// An interval of hours or minutes counts the minutes from the last change
// by the calendar: across midnight, a month's end (where the day number
// jumps) and a year's end (where it falls) one minute is one minute. A
// clock moved back by the interval or more makes the change due, as a day
// number that falls does; one moved back by less waits. Days still go by
// the day number, whatever the minutes say.
TEST(ScheduleOn, CountsHoursAndMinutesByTheClockAndDaysByTheDayNumber) {
  const struct {
    const char* name;
    int count;
    IntervalUnit unit;
    const char* last;  // nullptr: the minute is not known
    const char* now;
    bool due;
  } cases[] = {
      {"20 minutes across midnight, 20 passed", 20, IntervalUnit::Minutes, "2027-01-04T23:50Z", "2027-01-05T00:10Z", true},
      {"21 minutes across midnight, 20 passed", 21, IntervalUnit::Minutes, "2027-01-04T23:50Z", "2027-01-05T00:10Z", false},
      {"an hour across a leap February's end, 59 minutes passed", 1, IntervalUnit::Hours, "2024-02-29T23:30Z",
       "2024-03-01T00:29Z", false},
      {"an hour across a leap February's end, 60 minutes passed", 1, IntervalUnit::Hours, "2024-02-29T23:30Z",
       "2024-03-01T00:30Z", true},
      {"2 hours across a 30-day month's end", 2, IntervalUnit::Hours, "2024-04-30T23:00Z", "2024-05-01T00:59Z", false},
      {"2 hours across a 30-day month's end, passed", 2, IntervalUnit::Hours, "2024-04-30T23:00Z", "2024-05-01T01:00Z",
       true},
      {"3 hours across a year's end", 3, IntervalUnit::Hours, "2026-12-31T22:00Z", "2027-01-01T00:59Z", false},
      {"3 hours across a year's end, passed", 3, IntervalUnit::Hours, "2026-12-31T22:00Z", "2027-01-01T01:00Z", true},
      {"24 hours are a day of minutes, not of day numbers", 24, IntervalUnit::Hours, "2024-03-16T12:00Z",
       "2024-03-17T11:59Z", false},
      {"a minute after, of 1 minute", 1, IntervalUnit::Minutes, "2027-01-05T09:30Z", "2027-01-05T09:31Z", true},
      {"the same minute, of 1 minute", 1, IntervalUnit::Minutes, "2027-01-05T09:30Z", "2027-01-05T09:30Z", false},
      {"0 minutes: every run", 0, IntervalUnit::Minutes, "2027-01-05T09:30Z", "2027-01-05T09:30Z", true},
      {"the clock moved back by less than the interval", 30, IntervalUnit::Minutes, "2027-01-05T09:30Z",
       "2027-01-05T09:01Z", false},
      {"the clock moved back by the interval", 30, IntervalUnit::Minutes, "2027-01-05T09:30Z", "2027-01-05T09:00Z",
       true},
      {"the clock moved back across midnight by hours", 2, IntervalUnit::Hours, "2027-01-05T00:30Z",
       "2027-01-04T22:30Z", true},
      {"the clock moved back a year", 5, IntervalUnit::Hours, "2028-01-05T09:30Z", "2027-01-05T09:30Z", true},
      {"the minute of the last change not known", 5, IntervalUnit::Hours, nullptr, "2027-01-05T09:30Z", true},
      {"hours beyond 32 bits of minutes", 2000000000, IntervalUnit::Hours, "1601-01-01T00:00Z", "9999-12-31T23:59Z",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The day numbers are the same, so only the minutes can make it due.
    const ScheduleState held = {false, 739466, c.last ? std::optional<int64_t>(At(c.last)) : std::nullopt};
    const ScheduleState after = ScheduleOn({739466, At(c.now)}, {c.count, c.unit}, 4, held, false);
    EXPECT_EQ(after.due, c.due);
    EXPECT_EQ(after.lastChangeMinute, c.due ? std::optional<int64_t>(At(c.now)) : held.lastChangeMinute);
    EXPECT_EQ(after.lastChangeDay, 739466);
  }

  // Days: the day number decides, across midnight (a day number one on)
  // and across a year's end (where it falls by one), whatever the minutes.
  const struct {
    const char* name;
    int lastDay, today;
    const char* last;
    const char* now;
    bool due;
  } days[] = {
      {"across midnight, a minute later", DayNumber(2027, 1, 4), DayNumber(2027, 1, 5), "2027-01-04T23:59Z",
       "2027-01-05T00:00Z", true},
      {"the same day, 23 hours later", DayNumber(2027, 1, 5), DayNumber(2027, 1, 5), "2027-01-05T00:00Z",
       "2027-01-05T23:00Z", false},
      {"across a year's end", DayNumber(2026, 12, 31), DayNumber(2027, 1, 1), "2026-12-31T23:00Z",
       "2027-01-01T01:00Z", true},
      {"across a month's end with halfway values, the day number standing still", DayNumber(2024, 3, 16),
       DayNumber(2024, 3, 17), "2024-03-16T12:00Z", "2024-03-17T12:00Z", false},
      {"the clock moved back a day", DayNumber(2027, 1, 5), DayNumber(2027, 1, 4), "2027-01-05T09:00Z",
       "2027-01-04T09:00Z", true},
  };
  for (const auto& c : days) {
    SCOPED_TRACE(c.name);
    const ScheduleState after =
        ScheduleOn({c.today, At(c.now)}, {1, IntervalUnit::Days}, 4, {false, c.lastDay, At(c.last)}, false);
    EXPECT_EQ(after.due, c.due);
    EXPECT_EQ(after.lastChangeDay, c.due ? c.today : c.lastDay);
  }
}

// A due change, however it comes, records its day and its minute; an
// empty list is never due.
TEST(ScheduleOn, ADueChangeRecordsTheDayAndTheMinute) {
  const ScheduleClock now = {740393, At("2027-01-01T00:05Z")};
  for (const IntervalUnit unit : {IntervalUnit::Days, IntervalUnit::Hours, IntervalUnit::Minutes}) {
    SCOPED_TRACE(IntervalUnitValue(unit));
    const ScheduleState asked = ScheduleOn(now, {1000, unit}, 3, {false, 740393, now.minute}, true);
    EXPECT_TRUE(asked.due);
    EXPECT_EQ(asked.lastChangeDay, 740393);
    EXPECT_EQ(asked.lastChangeMinute, now.minute);
    const ScheduleState empty = ScheduleOn(now, {0, unit}, 0, {true, 5, std::nullopt}, true);
    EXPECT_FALSE(empty.due);
    EXPECT_EQ(empty.lastChangeDay, 5);
    EXPECT_EQ(empty.lastChangeMinute, std::nullopt);
  }
}
