#include "core/platform/file_checks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/platform/long_path.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {
// The folder the path is in, without its final backslash.
std::string ExtractDirOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }
}  // namespace

TEST(Usable, NeedsAFileWithADosDate) {
  TempFolder folder;
  WriteBytes(folder / "today.jpg", "x");
  WriteBytes(folder / "old.jpg", "x");
  SetFileDate(folder / "old.jpg", 1975, 6, 1);
  WriteBytes(folder / "new.jpg", "x");
  SetFileDate(folder / "new.jpg", 1980, 1, 2);
  CreateDirectoryA((folder / "dir.jpg").c_str(), nullptr);

  EXPECT_TRUE(file::Usable(folder / "today.jpg"));
  EXPECT_TRUE(file::Usable(folder / "new.jpg"));
  EXPECT_FALSE(file::Usable(folder / "old.jpg"));
  EXPECT_FALSE(file::Usable(folder / "dir.jpg"));
  EXPECT_FALSE(file::Usable(folder.Path()));
  EXPECT_FALSE(file::Usable(folder / "absent.jpg"));
  EXPECT_FALSE(file::Usable(""));
  EXPECT_FALSE(file::Usable(folder / "today.jpg\\"));  // a file named as a folder
  // A pattern is judged by the first entry the search returns.
  EXPECT_TRUE(file::Usable(folder / "tod*.jpg"));
  EXPECT_TRUE(file::Usable(folder / "t?day.jpg"));
  EXPECT_FALSE(file::Usable(folder / "o*.jpg"));
  EXPECT_FALSE(file::Usable(folder / "none*.jpg"));
}

TEST(UsableAtAnyLength, ReachesWhatTheAnsiCallsCannot) {
  // MAX_PATH characters and more: the ANSI calls refuse the path (Windows
  // without its long-path option; Wine from 261 on), the wide calls find
  // the file.
  TempFolder folder;
  for (size_t length : {259u, 260u, 300u}) {
    SCOPED_TRACE(length);
    const std::string path = FileAtLength(folder.Path(), length, "p" + std::to_string(length) + ".jpg");
    ASSERT_EQ(path.size(), length);
    EXPECT_EQ(path::TooLong(path), length >= MAX_PATH);
    // Wine's ANSI calls still take a path of exactly MAX_PATH characters
    // (its buffer holds the zero beyond them); Windows' do not.
    if (length != MAX_PATH) {
      EXPECT_EQ(file::Usable(path), length < MAX_PATH);
    }
    EXPECT_TRUE(file::UsableAtAnyLength(path));
    // Missing, or a folder, it is no file at any length.
    EXPECT_FALSE(file::UsableAtAnyLength(path + "x"));
    EXPECT_FALSE(file::UsableAtAnyLength(ExtractDirOf(path)));
  }
  EXPECT_FALSE(file::UsableAtAnyLength(""));
}

TEST(Exists, IgnoresTheDateButNotFolders) {
  TempFolder folder;
  WriteBytes(folder / "old.ini", "x");
  SetFileDate(folder / "old.ini", 1975, 6, 1);
  EXPECT_TRUE(file::Exists(folder / "old.ini"));
  EXPECT_FALSE(file::Exists(folder.Path()));
  EXPECT_FALSE(file::Exists(folder / "absent.ini"));
}
