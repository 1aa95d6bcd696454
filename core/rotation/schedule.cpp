#include "core/rotation/schedule.h"

#include <windows.h>

#include <cstdint>

#include "core/rotation/session.h"

int DayNumber(int year, int month, int day) {
  // In quarters, so the sum is exact; then round half to even.
  int64_t quarters = 1461LL * year + 122LL * month + 4LL * day;
  int64_t whole = quarters >= 0 ? quarters / 4 : -((-quarters + 3) / 4);  // floor
  int64_t rest = quarters - whole * 4;                                   // 0 to 3
  if (rest > 2 || (rest == 2 && (whole & 1))) ++whole;
  return static_cast<int>(whole);
}

namespace {

// Whether the interval has passed since the last change.
bool IntervalPassed(ScheduleClock now, ScheduleInterval interval, const ScheduleState& held) {
  const std::optional<int64_t> minutes = IntervalMinutes(interval.count, interval.unit);
  if (!minutes) {
    const int32_t difference =
        static_cast<int32_t>(static_cast<uint32_t>(now.day) - static_cast<uint32_t>(held.lastChangeDay));
    const int64_t magnitude = difference < 0 ? -static_cast<int64_t>(difference) : difference;
    return magnitude >= interval.count;
  }
  if (!held.lastChangeMinute) return true;
  const int64_t difference = now.minute - *held.lastChangeMinute;
  return (difference < 0 ? -difference : difference) >= *minutes;
}

}  // namespace

ScheduleState ScheduleOn(ScheduleClock now, ScheduleInterval interval, int pictureCount, ScheduleState held,
                         bool changeNow) {
  if (changeNow || IntervalPassed(now, interval, held)) held.due = true;
  if (pictureCount == 0) held.due = false;
  if (held.due) {
    held.lastChangeDay = now.day;
    held.lastChangeMinute = now.minute;
  }
  return held;
}

int Today() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  return DayNumber(today.wYear, today.wMonth, today.wDay);
}

ScheduleClock ClockNow() {
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  return {Today(), MinuteNumber(utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute)};
}

void CheckSchedule(RotationSession& session, bool changeNow) {
  Rotation& rotation = session.rotation;
  const ScheduleState now =
      ScheduleOn(ClockNow(), {rotation.interval, rotation.intervalUnit}, session.statedCount,
                 {session.changeDue, rotation.lastChangeDay, rotation.lastChangeMinute}, changeNow);
  session.changeDue = now.due;
  rotation.lastChangeDay = now.lastChangeDay;
  rotation.lastChangeMinute = now.lastChangeMinute;
}
