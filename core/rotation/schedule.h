// When the wallpaper changes.
#pragma once

#include "core/rotation/session.h"

// Y * 365.25 + M * 30.5 + D, computed exactly and rounded half to even.
// Not a count of days: it may stand still or fall at a month's turn.
int DayNumber(int year, int month, int day);

// DayNumber of the local date today.
int Today();

// Where the schedule stands: whether a change is due, and the day of the
// last change.
struct ScheduleState {
  bool due = false;
  int lastChangeDay = 0;
};

// The schedule on day today: due when it was, with changeNow, or when
// |today - lastChangeDay| (at 32 bits) reaches intervalDays; never with a
// count of 0 pictures. A due change moves the last change to today.
ScheduleState ScheduleOn(int today, int intervalDays, int pictureCount, ScheduleState held, bool changeNow);

// Sets changeDue when |today - lastChangeDay| reaches intervalDays (never
// clears it), or at once with changeNow (the next picture asked for),
// clears it for an empty list, and on a due change sets lastChangeDay.
void CheckSchedule(RotationSession& session, bool changeNow = false);
