#include "core/path_helpers.h"

#include <gtest/gtest.h>

TEST(ExtractDir, KeepsTheFinalBackslash) {
  EXPECT_EQ(ExtractDir("C:\\Pictures\\sea.jpg"), "C:\\Pictures\\");
  EXPECT_EQ(ExtractDir("sea.jpg"), "sea.jpg");
  EXPECT_EQ(ExtractDir("C:\\"), "C:\\");
  EXPECT_EQ(ExtractDir(""), "");
  EXPECT_EQ(ExtractDir("C:/a/b.jpg"), "C:/a/b.jpg");  // only the backslash separates
}

TEST(IsJpegName, LooksAtTheLastThreeCharactersOnly) {
  const struct {
    const char* path;
    bool jpeg;
  } cases[] = {
      {"x.jpg", true},  {"X.JPG", true},   {"xjpg", true},   {"jpg", true},   {"C:\\Фото\\Море.JpG", true},
      {"x.jpeg", false}, {"x.bmp", false}, {"pg", false},    {"", false},     {"x.jpg ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsJpegName(c.path), c.jpeg) << '"' << c.path << '"';
}

TEST(ProgramDir, IsTheExecutablesFolderWithItsBackslash) {
  std::string exe = ModulePath(nullptr);
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(ProgramDir() + exe.substr(ProgramDir().size()), exe);
  EXPECT_EQ(ProgramDir().back(), '\\');
  SetProgramDirForTests("C:\\elsewhere\\");
  EXPECT_EQ(ProgramDir(), "C:\\elsewhere\\");
  EXPECT_EQ(SettingsFilePath(), "C:\\elsewhere\\MV.ini");
  EXPECT_EQ(WallpaperFilePath(), "C:\\elsewhere\\Wallpaper.bmp");
  SetProgramDirForTests("");
  EXPECT_EQ(ProgramDir(), ExtractDir(exe));
}
