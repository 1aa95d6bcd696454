#include "core/rotation/interval.h"

#include <cctype>

#include "core/platform/choice_texts.h"
#include "core/platform/plain_text.h"

namespace {

// Indexed by the enum's value.
constexpr ChoiceTexts texts[IntervalUnitCount] = {{"дней", "days"}, {"часов", "hours"}, {"минут", "minutes"}};

// Days from 1970-01-01 of a Gregorian date, for any year (the civil
// calendar's days by eras of 400 years).
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  int64_t year;
  int month, day;
};

// The Gregorian date of a day counted from 1970-01-01.
CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr int64_t EpochDays = DaysFromCivil(1601, 1, 1);

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// A number of at least `width` digits, zeros before it.
std::string Padded(int64_t number, size_t width) {
  const std::string digits = std::to_string(number);
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

// The digits at [at, at + count) of text as a number; nothing unless all
// are digits.
std::optional<int> Digits(const std::string& text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

const char* IntervalUnitLabel(IntervalUnit unit) { return TextsOfChoice(texts, unit).label; }

const char* IntervalUnitValue(IntervalUnit unit) { return TextsOfChoice(texts, unit).value; }

IntervalUnit ParseIntervalUnit(const std::string& value) { return ChoiceOfValue<IntervalUnit>(texts, value); }

std::optional<int64_t> IntervalMinutes(int count, IntervalUnit unit) {
  switch (unit) {
    case IntervalUnit::Hours:
      return int64_t{count} * 60;
    case IntervalUnit::Minutes:
      return int64_t{count};
    default:
      return std::nullopt;
  }
}

std::optional<int64_t> TaskCheckMinutes(std::optional<int64_t> intervalMinutes) {
  if (!intervalMinutes || *intervalMinutes <= 0) return std::nullopt;
  // The divisors of an hour up to fifteen, the largest first.
  for (const int64_t check : {15, 12, 10, 6, 5, 4, 3, 2})
    if (check * 4 <= *intervalMinutes) return check;
  return 1;
}

int64_t MinuteNumber(int year, int month, int day, int hour, int minute) {
  return (DaysFromCivil(year, month, day) - EpochDays) * 1440 + hour * 60 + minute;
}

std::string MinuteText(int64_t minute) {
  const int64_t days = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
  const int ofDay = static_cast<int>(minute - days * 1440);
  const CivilDate date = CivilFromDays(days + EpochDays);
  return Padded(date.year, 4) + "-" + Padded(date.month, 2) + "-" + Padded(date.day, 2) + "T" + Padded(ofDay / 60, 2) +
         ":" + Padded(ofDay % 60, 2) + "Z";
}

std::optional<int64_t> ParseMinuteText(const std::string& value) {
  const std::string text = text::TrimmedBlanks(value);
  if (text.size() != 17 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
      text[13] != ':' || (text[16] != 'Z' && text[16] != 'z'))
    return std::nullopt;
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2),
             hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
  if (!year || !month || !day || !hour || !minute) return std::nullopt;
  if (*year < 1601 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 ||
      *minute > 59)
    return std::nullopt;
  return MinuteNumber(*year, *month, *day, *hour, *minute);
}
