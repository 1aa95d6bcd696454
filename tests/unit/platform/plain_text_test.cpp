#include "core/platform/plain_text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SameLowerAscii, IsTheComparisonOfTheLoweredTexts) {
  const std::pair<const char*, const char*> pairs[] = {
      {"C:\\Pic\\A.JPG", "c:\\pic\\a.jpg"}, {"C:\\Фото\\a.jpg", "C:\\фото\\a.jpg"}, {"", ""}, {"a", ""},
      {"@[", "`{"}, {"abc", "ABCD"}, {"Z", "z"}};
  for (const auto& [a, b] : pairs)
    EXPECT_EQ(text::SameLowerAscii(a, b), text::LowerAscii(a) == text::LowerAscii(b)) << a << " / " << b;
  EXPECT_TRUE(text::SameLowerAscii("C:\\Pic\\A.JPG", "c:\\pic\\a.jpg"));
  EXPECT_FALSE(text::SameLowerAscii("C:\\Фото\\a.jpg", "C:\\фото\\a.jpg"));  // Cyrillic keeps its case
}

TEST(LowerAscii, LowersOnlyLatinCapitals) {
  EXPECT_EQ(text::LowerAscii("C:\\Фото\\A.JPG"), "c:\\Фото\\a.jpg");
  EXPECT_EQ(text::LowerAscii(""), "");
  EXPECT_EQ(text::LowerAscii("@[`{AZaz"), "@[`{azaz");  // neighbours of A..Z stay
}

TEST(LastPos, CountsFromOneAndGivesZeroWhenAbsent) {
  EXPECT_EQ(text::LastPos("a\\b\\c", '\\'), 4);
  EXPECT_EQ(text::LastPos("\\", '\\'), 1);
  EXPECT_EQ(text::LastPos("abc", '\\'), 0);
  EXPECT_EQ(text::LastPos("", '\\'), 0);
}

struct NumberCase {
  int value;
  const char* text;
};

TEST(IntToText, WritesRemaindersAsCharacters) {
  const NumberCase cases[] = {
      {0, "0"},   {7, "7"},     {1024, "1024"},   {2147483647, "2147483647"},
      {-25, ".+"}, {-10, "/0"}, {-1, "/"},        {-9, "'"},
      {INT_MIN, "./,),(-*,("},  // remainders -2 -1 -4 -7 -4 -8 -3 -6 -4 -8
  };
  for (const NumberCase& c : cases) EXPECT_EQ(text::IntToText(c.value), c.text) << c.value;
}

TEST(TextToInt, AddsEveryCodeMinus48WithWrapping) {
  const NumberCase cases[] = {
      {0, ""},          {7, "007"},  {12, "12"},  {59, "1a"},     {-153, " 7"},
      {54, "7 "},       {-25, "-5"}, {-25, ".+"}, {INT_MIN, "2147483648"},
      {-157, " 3"},  // a blank after "Frequence=" before the digit 3
  };
  for (const NumberCase& c : cases) EXPECT_EQ(text::TextToInt(c.text), c.value) << '"' << c.text << '"';
  // Cyrillic letters count by their Windows-1251 code: "я" is 255.
  EXPECT_EQ(text::TextToInt("я"), 255 - 48);
}

TEST(IntToText, TextToIntReadsEveryValueBack) {
  const int samples[] = {INT_MIN, INT_MIN + 1, -1000000007, -275, -25, -10, -1, 0, 1, 9, 10, 739466, INT_MAX};
  for (int n : samples) EXPECT_EQ(text::TextToInt(text::IntToText(n)), n) << n;
  for (int n = -2000; n <= 2000; ++n) ASSERT_EQ(text::TextToInt(text::IntToText(n)), n) << n;
}

TEST(TextHelpers, LongTextsPassWhole) {
  std::string path(100000, 'A');
  path += "\\x.JPG";
  EXPECT_EQ(text::LowerAscii(path).size(), path.size());
  EXPECT_EQ(text::LastPos(path, '\\'), 100001);
  std::string digits(100000, '9');
  EXPECT_EQ(text::TextToInt(digits), -1);  // 10^100000 - 1 wrapped to 32 bits
  EXPECT_EQ(text::TextToInt(std::string(100000, '0') + "42"), 42);
}
