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

ScheduleState ScheduleOn(int today, int intervalDays, int pictureCount, ScheduleState held, bool changeNow) {
  const int32_t difference =
      static_cast<int32_t>(static_cast<uint32_t>(today) - static_cast<uint32_t>(held.lastChangeDay));
  const int64_t magnitude = difference < 0 ? -static_cast<int64_t>(difference) : difference;
  if (changeNow || magnitude >= intervalDays) held.due = true;
  if (pictureCount == 0) held.due = false;
  if (held.due) held.lastChangeDay = today;
  return held;
}

int Today() {
  SYSTEMTIME today;
  GetLocalTime(&today);
  return DayNumber(today.wYear, today.wMonth, today.wDay);
}

void CheckSchedule(RotationSession& session, bool changeNow) {
  Rotation& rotation = session.rotation;
  const ScheduleState now = ScheduleOn(Today(), rotation.intervalDays, session.statedCount,
                                       {session.changeDue, rotation.lastChangeDay}, changeNow);
  session.changeDue = now.due;
  rotation.lastChangeDay = now.lastChangeDay;
}
