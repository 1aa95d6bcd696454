#include "core/platform/long_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(LongForm, MakesThePathAbsoluteUnderThePrefixThatLiftsTheLimit) {
  const struct {
    const wchar_t* path;
    const wchar_t* expected;
  } cases[] = {
      {L"", L""},
      {L"C:\\pics\\sea.jpg", L"\\\\?\\C:\\pics\\sea.jpg"},
      {L"C:\\pics\\old\\..\\.\\sea.jpg", L"\\\\?\\C:\\pics\\sea.jpg"},  // tidied first: the prefix turns that off
      {L"C:/pics/sea.jpg", L"\\\\?\\C:\\pics\\sea.jpg"},
      {L"\\\\server\\share\\sea.jpg", L"\\\\?\\UNC\\server\\share\\sea.jpg"},
      {L"\\\\?\\C:\\pics\\sea.jpg", L"\\\\?\\C:\\pics\\sea.jpg"},  // in the long form already
      {L"\\\\.\\PhysicalDrive0", L"\\\\.\\PhysicalDrive0"},        // a device keeps its form
  };
  for (const auto& c : cases) EXPECT_EQ(path::LongForm(c.path), c.expected) << '"' << std::wstring(c.path) << '"';
}

TEST(LongForm, TakesARelativePathFromTheCurrentFolder) {
  wchar_t current[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
  std::wstring folder = current;
  if (folder.back() != L'\\') folder += L'\\';
  EXPECT_EQ(path::LongForm(L"sea.jpg"), L"\\\\?\\" + folder + L"sea.jpg");
}

TEST(LongForm, ReadsTheAnsiPathInItsCodePage) {
  // Windows-1251: "\xCC\xEE\xF0\xE5" is "Море".
  if (GetACP() != 1251) GTEST_SKIP() << "the code page is " << GetACP();
  EXPECT_EQ(path::LongForm(std::string("C:\\\xCC\xEE\xF0\xE5.jpg")), L"\\\\?\\C:\\\u041C\u043E\u0440\u0435.jpg");
}

TEST(TooLong, CountsTheCharactersTheAnsiCallsTake) {
  EXPECT_FALSE(path::TooLong(""));
  EXPECT_FALSE(path::TooLong("C:\\" + std::string(MAX_PATH - 4, 'a')));
  EXPECT_TRUE(path::TooLong("C:\\" + std::string(MAX_PATH - 3, 'a')));
  // Characters, not bytes: every Cyrillic letter is one.
  EXPECT_FALSE(path::TooLong("C:\\" + std::string(255, '\xC0')));
  EXPECT_TRUE(path::TooLong("C:\\" + std::string(257, '\xC0')));
}
