// The interval between two changes: its unit, as the settings dialog and
// the settings file spell it, and the minute of the last change, which the
// file keeps for an interval of hours or minutes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// In the order of the settings dialog's drop-down list.
enum class IntervalUnit { Days, Hours, Minutes };
inline constexpr int IntervalUnitCount = 3;

// The drop-down list's text of each (Windows-1251): "дней", "часов",
// "минут".
const char* IntervalUnitLabel(IntervalUnit unit);

// The settings file's key and its values, plain ASCII: "IntervalUnit=hours".
// Days, the unit of a file without the key, is never written.
inline constexpr char IntervalUnitKey[] = "IntervalUnit";
// "days", "hours", "minutes".
const char* IntervalUnitValue(IntervalUnit unit);
// The unit a value names, read as the settings file's values are (blanks
// around it and letter case do not count); any other text, an empty one
// too, is days.
IntervalUnit ParseIntervalUnit(const std::string& value);

// The interval of count units in minutes; nothing for days, which the
// schedule counts by the day number of the local date.
std::optional<int64_t> IntervalMinutes(int count, IntervalUnit unit);

// How often the scheduled task looks whether a change of an interval of
// that many minutes is due: the change then comes at most that much after
// its time, wherever the last change fell (a logon, an unlock, the next
// picture asked for). A quarter of the interval or less, at least one
// minute and at most fifteen, and a divisor of an hour, so that each day's
// checks fall on the minutes of the day before and the checks of two days
// never interleave. Nothing for no interval of minutes (days, or 0 or less:
// a change at every run), which the task's daily start serves.
std::optional<int64_t> TaskCheckMinutes(std::optional<int64_t> intervalMinutes);

// Minutes counted from 1601-01-01 00:00 (the system's file-time epoch)
// by the calendar, so that one more minute is one more, across midnight
// and a month's or a year's end alike. The date is a valid Gregorian one.
int64_t MinuteNumber(int year, int month, int day, int hour, int minute);

// The settings file's key of the minute of the last change, in UTC, so
// that a change of the summer time or of the time zone moves no interval:
// "LastChangeTime=2027-01-05T09:30Z".
inline constexpr char LastChangeTimeKey[] = "LastChangeTime";
// The minute as the file holds it, "YYYY-MM-DDTHH:MMZ".
std::string MinuteText(int64_t minute);
// The minute a value names in that form (blanks around it and the letter
// case of T and Z do not count, the date must be a real one of the years
// 1601 to 9999); nothing for any other text.
std::optional<int64_t> ParseMinuteText(const std::string& value);
