#include "core/path_helpers.h"

#include <gtest/gtest.h>

#include "core/module_path.h"
#include "support/system_seam.h"

TEST(IsJpegName, TakesEveryJpegExtensionAndAnyNameEndingInJpg) {
  // Ending in jpg, dot or not; or in one of the other names JPEG files
  // carry, after a dot, in any case of their Latin letters.
  const struct {
    const char* path;
    bool jpeg;
  } cases[] = {
      {"x.jpg", true},    {"X.JPG", true},     {"xjpg", true},      {"jpg", true},      {"C:\\Фото\\Море.JpG", true},
      {".jpg", true},     {"x.jpeg", true},    {"C:\\Фото\\закат.JPEG", true},    {".jpeg", true},
      {"x.jpe", true},    {"x.JPE", true},     {"x.jfif", true},    {"x.JfIf", true},   {"a.b\\c.jpeg", true},
      {"xjpeg", false},   {"xjpe", false},     {"xjfif", false},    {"x.jpeg ", false}, {"x.jpeg.bmp", false},
      {"x.peg", false},   {"x.jif", false},    {"x.bmp", false},    {"pg", false},      {"", false},
      {"x.jpg ", false},  {"jpeg\\x", false},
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
  EXPECT_EQ(ProgramDir(), exe.substr(0, exe.rfind('\\') + 1));
}
