// When the wallpaper changes.
#pragma once

#include <cstdint>
#include <optional>

#include "core/rotation/interval.h"
#include "core/rotation/session.h"

// Y * 365.25 + M * 30.5 + D, computed exactly and rounded half to even.
// Not a count of days: it may stand still or fall at a month's turn.
int DayNumber(int year, int month, int day);

// DayNumber of the local date today.
int Today();

// The clock as the schedule reads it: the day number of the local date,
// and the minute (MinuteNumber) of the system's time in UTC.
struct ScheduleClock {
  int day = 0;
  int64_t minute = 0;
};
ScheduleClock ClockNow();

// Where the schedule stands: whether a change is due, and the day and,
// where known, the minute of the last change.
struct ScheduleState {
  bool due = false;
  int lastChangeDay = 0;
  std::optional<int64_t> lastChangeMinute;
};

// The interval: a count of units.
struct ScheduleInterval {
  int count = 0;
  IntervalUnit unit = IntervalUnit::Days;
};

// The schedule at the moment now: due when it was, with changeNow, or
// when the interval has passed, never with a count of 0 pictures. Days
// compare the day numbers: due when |now.day - lastChangeDay| (at 32 bits)
// reaches the count. Hours and minutes compare the minutes: due when
// |now.minute - lastChangeMinute| reaches the interval's minutes, or when
// the minute of the last change is not known. Either way a clock moved
// back by the interval or more makes a change due, so that the rotation
// never waits for the clock to catch up. A due change moves the last
// change's day and minute to now.
ScheduleState ScheduleOn(ScheduleClock now, ScheduleInterval interval, int pictureCount, ScheduleState held,
                         bool changeNow);

// Sets changeDue when the interval has passed (never clears it), or at
// once with changeNow (the next picture asked for), clears it for an empty
// list, and on a due change sets the last change's day and minute.
void CheckSchedule(RotationSession& session, bool changeNow = false);
