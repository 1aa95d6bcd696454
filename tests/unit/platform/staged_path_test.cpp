#include "core/platform/staged_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The folder of `length` characters, its final backslash counted.
std::string FolderOf(size_t length) { return "C:\\" + std::string(length - 4, 'f') + "\\"; }
}  // namespace

TEST(StagedPathFor, AppendsTheTemporaryExtensionWhereItFitsAndReplacesTheFilesOtherwise) {
  const struct {
    size_t folder;
    const char* name;
    const char* staged;
  } cases[] = {
      {10, "Wallpaper.bmp", "Wallpaper.bmp.tmp"},
      // 242 + 17 = 259: the longest that fits.
      {242, "Wallpaper.bmp", "Wallpaper.bmp.tmp"},
      {243, "Wallpaper.bmp", "Wallpaper.tmp"},
      {246, "Wallpaper.bmp", "Wallpaper.tmp"},
      {245, "Wallpaper2.bmp", "Wallpaper2.tmp"},
      {249, "MV.ini", "MV.ini.tmp"},
      {250, "MV.ini", "MV.tmp"},
      // The file itself does not fit: its temporary name cannot either.
      {247, "Wallpaper.bmp", "Wallpaper.bmp.tmp"},
      // No extension to replace: the name as it is, which cannot be made.
      {250, "Wallpaper", "Wallpaper.tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.folder) + " " + c.name);
    EXPECT_EQ(StagedPathFor(FolderOf(c.folder) + c.name), FolderOf(c.folder) + c.staged);
  }
}
