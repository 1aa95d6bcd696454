#include "core/runs/command_line.h"

#include <gtest/gtest.h>

TEST(FirstArgument, SplitsAsTheRuntimeDoes) {
  const struct {
    const char* line;
    const char* first;
  } cases[] = {
      {"Murivo.exe", ""},
      {"Murivo.exe -w", "-w"},
      {"\"C:\\Program Files\\Murivo\\Murivo.exe\" -w", "-w"},
      {"\"C:\\Program Files\\Murivo\\Murivo.exe\"", ""},
      {"Murivo.exe   -w   second", "-w"},
      {"Murivo.exe \"\"", ""},  // an empty quoted pair: no argument
      {"Murivo.exe \"-w x\"", "-w x"},
      {"Murivo.exe a\"b c\"d e", "ab cd"},
      {"Murivo.exe a\\\\\\\"b", "a\\\"b"},  // 3 backslashes + quote: one backslash, a quote
      {"Murivo.exe a\\\\\"b c\"", "a\\b c"},  // 2 backslashes + quote: one backslash, quote opens
      {"Murivo.exe C:\\dir\\", "C:\\dir\\"},  // backslashes alone are literal
      {"Murivo.exe \"a\"\"b\"", "a\"b"},
      {"Murivo.exe\t-x", "-x"},
      {"Murivo.exe \"unterminated", "unterminated"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstArgument(c.line), c.first) << c.line;
}

TEST(NormalizeCommandArg, DropsTheFirstCharacterAndRaisesALetter) {
  const struct {
    const char* argument;
    const char* normal;
  } cases[] = {
      {"", ""},     {"-w", "W"},     {"/w", "W"},     {"-W", "W"},   {"xw", "W"},  {"w", "w"},
      {"-", "-"},   {"-wait", "Wait"}, {"--w", "-w"}, {"-w x", "W x"}, {"-9", "9"}, {"-ж", "ж"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeCommandArg(c.argument), c.normal) << c.argument;
}

TEST(ApplyModeOf, OnlyTheLogonsArgumentWaitsForTheNextLogon) {
  const struct {
    const char* normal;
    ApplyMode mode;
  } cases[] = {
      {"W", ApplyMode::AtNextLogon}, {"", ApplyMode::Now},  {"T", ApplyMode::Now},     {"w", ApplyMode::Now},
      {"Wait", ApplyMode::Now},      {"W x", ApplyMode::Now}, {"-w", ApplyMode::Now},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyModeOf(c.normal), c.mode) << c.normal;
}

TEST(FirstArgument, LongAndOddLinesPassWithoutOverrun) {
  std::string huge(200000, 'q');
  EXPECT_EQ(FirstArgument("Murivo.exe " + huge + " tail"), huge);
  EXPECT_EQ(NormalizeCommandArg(huge).size(), huge.size() - 1);
  EXPECT_EQ(FirstArgument("Murivo.exe " + std::string(1000, '\\') + "\""), std::string(500, '\\'));
  // Inside quotes every further pair of quotes is one literal quote.
  EXPECT_EQ(FirstArgument("Murivo.exe " + std::string(999, '"')), std::string(499, '"'));
}

TEST(IsNextPictureArg, TakesNextAfterAnyDashOrSlashInAnyCase) {
  const struct {
    const char* argument;
    bool next;
  } cases[] = {
      {"-next", true},  {"/next", true},   {"-NEXT", true},   {"/NeXt", true}, {"xnext", true},
      {"-nex", false},  {"-nexts", false}, {"--next", false}, {"next", false}, {"-w", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNextPictureArg(NormalizeCommandArg(c.argument)), c.next) << c.argument;
}
