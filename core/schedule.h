// When the wallpaper changes.
#pragma once

// Y * 365.25 + M * 30.5 + D, computed exactly and rounded half to even.
// Not a count of days: it may stand still or fall at a month's turn.
int DayNumber(int year, int month, int day);

// Sets ChangeDue when |today - LastChange| reaches Frequence (never clears
// it), or at once with changeNow (the next picture asked for), clears it
// for an empty list, and on a due change sets LastChange.
void CheckSchedule(bool changeNow = false);
