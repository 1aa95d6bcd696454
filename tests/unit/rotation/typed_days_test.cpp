#include "core/rotation/typed_days.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(TypedDays, IsTheNumberOfPlainDigitsAndNothingElse) {
  const struct {
    std::string typed;
    std::optional<int> days;
  } cases[] = {
      {"", 0},
      {"7", 7},
      {"007", 7},
      {"\t 12 \t", 12},
      {"999999999", 999999999},
      {"1234567890", 123456789},                // the first nine digits count
      {"99999999999999999999", 999999999},
      {"123456789x", std::nullopt},             // a tenth character is checked all the same
      {"-3", std::nullopt},
      {"+4", std::nullopt},
      {"1 2", std::nullopt},
      {"1\n", std::nullopt},
      {std::string("1\0", 2), std::nullopt},
      {"\xb3", std::nullopt},                   // a Cyrillic letter of Windows-1251
      {"\xd9\xa3", std::nullopt},                // an Arabic-Indic digit in UTF-8 is no digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    EXPECT_EQ(TypedDays(c.typed), c.days);
  }
}

}  // namespace
