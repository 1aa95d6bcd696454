#include "core/platform/program_files.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform/module_path.h"
#include "support/system_seam.h"

TEST(ProgramDir, IsTheExecutablesFolderWithItsBackslash) {
  std::string exe = ModulePath(nullptr);
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(ProgramDir() + exe.substr(ProgramDir().size()), exe);
  EXPECT_EQ(ProgramDir().back(), '\\');
  SetProgramDirForTests("C:\\elsewhere\\");
  EXPECT_EQ(ProgramDir(), "C:\\elsewhere\\");
  EXPECT_EQ(SettingsFilePath(), "C:\\elsewhere\\MV.ini");
  EXPECT_EQ(WallpaperFilePath(), "C:\\elsewhere\\Wallpaper.bmp");
  EXPECT_EQ(SecondWallpaperFilePath(), "C:\\elsewhere\\Wallpaper2.bmp");
  SetProgramDirForTests("");
  EXPECT_EQ(ProgramDir(), exe.substr(0, exe.rfind('\\') + 1));
}
