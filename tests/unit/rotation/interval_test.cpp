#include "core/rotation/interval.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

// The minutes by the calendar: a day is 1440 of them at every turn of a
// day, a month or a year, leap days included.
TEST(MinuteNumber, CountsTheCalendarsMinutesFrom1601) {
  EXPECT_EQ(MinuteNumber(1601, 1, 1, 0, 0), 0);
  EXPECT_EQ(MinuteNumber(1601, 1, 1, 23, 59), 1439);
  EXPECT_EQ(MinuteNumber(1601, 1, 2, 0, 0), 1440);
  // The system's file time of 1970-01-01 is 116444736000000000 ticks of
  // 100 ns: 194074560 minutes.
  EXPECT_EQ(MinuteNumber(1970, 1, 1, 0, 0), 194074560);
  const struct {
    int y1, m1, d1, y2, m2, d2;
  } nextDays[] = {
      {2024, 2, 28, 2024, 2, 29}, {2024, 2, 29, 2024, 3, 1}, {2023, 2, 28, 2023, 3, 1}, {2024, 4, 30, 2024, 5, 1},
      {2026, 12, 31, 2027, 1, 1}, {1900, 2, 28, 1900, 3, 1}, {2000, 2, 28, 2000, 2, 29},
  };
  for (const auto& c : nextDays)
    EXPECT_EQ(MinuteNumber(c.y2, c.m2, c.d2, 0, 0) - MinuteNumber(c.y1, c.m1, c.d1, 23, 59), 1)
        << c.y1 << '-' << c.m1 << '-' << c.d1;
}

// The file's form of a minute, read back as it was written; anything else
// is no minute.
TEST(MinuteText, IsWrittenAndReadInTheFilesForm) {
  for (const char* text : {"1601-01-01T00:00Z", "2024-02-29T23:59Z", "2027-01-05T09:30Z", "9999-12-31T23:59Z"}) {
    const std::optional<int64_t> minute = ParseMinuteText(text);
    ASSERT_TRUE(minute) << text;
    EXPECT_EQ(MinuteText(*minute), text);
  }
  EXPECT_EQ(ParseMinuteText("2027-01-05T09:30Z"), MinuteNumber(2027, 1, 5, 9, 30));
  EXPECT_EQ(ParseMinuteText("  2027-01-05t09:30z \t"), MinuteNumber(2027, 1, 5, 9, 30));
  for (const char* other : {"", "2027-01-05T09:30", "2027-01-05 09:30Z", "2027-1-05T09:30Z", "2023-02-29T00:00Z",
                            "2027-13-01T00:00Z", "2027-04-31T00:00Z", "2027-01-00T00:00Z", "2027-01-05T24:00Z",
                            "2027-01-05T09:60Z", "1600-12-31T23:59Z", "+027-01-05T09:30Z", "2027-01-05T09:30Z0",
                            "739466"})
    EXPECT_EQ(ParseMinuteText(other), std::nullopt) << other;
}

TEST(IntervalUnit, HasTheDialogsWordsAndTheFilesValues) {
  const struct {
    IntervalUnit unit;
    const char* label;
    const char* value;
    std::optional<int64_t> minutesOf5;
  } cases[] = {
      {IntervalUnit::Days, "дней", "days", std::nullopt},
      {IntervalUnit::Hours, "часов", "hours", 300},
      {IntervalUnit::Minutes, "минут", "minutes", 5},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(IntervalUnitLabel(c.unit), c.label);
    EXPECT_STREQ(IntervalUnitValue(c.unit), c.value);
    EXPECT_EQ(ParseIntervalUnit(c.value), c.unit);
    EXPECT_EQ(IntervalMinutes(5, c.unit), c.minutesOf5);
  }
  EXPECT_EQ(ParseIntervalUnit(" HOURS\t"), IntervalUnit::Hours);
  for (const char* other : {"", "hour", "weeks", "часов", "1"}) EXPECT_EQ(ParseIntervalUnit(other), IntervalUnit::Days);
  EXPECT_EQ(IntervalMinutes(123456789, IntervalUnit::Hours), int64_t{123456789} * 60);
}

// The task looks often enough that a change comes at most a quarter of its
// interval late, and on minutes that every day repeats.
TEST(TaskCheckMinutes, IsADivisorOfAnHourOfAtMostAQuarterOfTheInterval) {
  const struct {
    std::optional<int64_t> interval, check;
  } cases[] = {
      {std::nullopt, std::nullopt}, {0, std::nullopt}, {-3, std::nullopt}, {1, 1},   {3, 1},     {4, 1},
      {8, 2},                       {10, 2},           {12, 3},            {20, 5},  {30, 6},    {45, 10},
      {60, 15},                     {180, 15},         {1440, 15},         {int64_t{123456789} * 60, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval ? std::to_string(*c.interval) : "none");
    EXPECT_EQ(TaskCheckMinutes(c.interval), c.check);
  }
}
