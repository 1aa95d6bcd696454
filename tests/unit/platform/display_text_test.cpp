// The conversions that bring texts to the screen. They run under code page
// 1251 and again under 1252 (tests/CMakeLists.txt): the program's texts
// must come out the same under both, a path by the system's code page.
#include "core/platform/display_text.h"

#include <gtest/gtest.h>

#include "res/resource.h"
#include "support/test_groups.h"

GROUPED_SUITE(kAlsoUnderCodePage1252, DisplayText);

TEST(DisplayText, TheProgramsTextsAreWindows1251WhateverTheCodePage) {
  const struct {
    const char* text;
    const wchar_t* shown;
  } cases[] = {
      {"", L""},
      {"WinMurivo", L"WinMurivo"},
      {"Приложение уже запущено !", L"Приложение уже запущено !"},
      // The whole alphabet's two ends and the letters outside it.
      {"АЯаяЁё", L"АЯаяЁё"},
      {"Были проведены изменения.\rСохранить ?", L"Были проведены изменения.\rСохранить ?"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramText(c.text), c.shown) << c.text;
}

// A path's bytes are the system's: E9 is "й" under 1251 and "é" under 1252.
TEST(DisplayText, APathIsReadByTheSystemsCodePage) {
  const std::wstring shown = PathText("C:\\caf\xE9\\a.jpg");
  ASSERT_TRUE(GetACP() == 1251 || GetACP() == 1252) << GetACP();
  EXPECT_EQ(shown, GetACP() == 1251 ? L"C:\\caf\u0439\\a.jpg" : L"C:\\caf\u00E9\\a.jpg");
  EXPECT_EQ(PathText(""), L"");
}

TEST(DisplayText, AResourceStringComesWholeAndAnUnknownIdEmpty) {
  EXPECT_EQ(ResourceText(IDS_HINT_BROWSE), L"Выбор каталога для добавления фоновых изображений");
  EXPECT_EQ(ResourceText(IDS_HINT_ADD), L"Добавить указанный путь в список");
  EXPECT_EQ(ResourceText(999), L"");
}
