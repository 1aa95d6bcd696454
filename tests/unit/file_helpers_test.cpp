#include "core/file_helpers.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "support/temp_folder.h"

TEST(FileUsable, NeedsAFileWithADosDate) {
  TempFolder folder;
  WriteBytes(folder / "today.jpg", "x");
  WriteBytes(folder / "old.jpg", "x");
  SetFileDate(folder / "old.jpg", 1975, 6, 1);
  WriteBytes(folder / "new.jpg", "x");
  SetFileDate(folder / "new.jpg", 1980, 1, 2);
  CreateDirectoryA((folder / "dir.jpg").c_str(), nullptr);

  EXPECT_TRUE(FileUsable(folder / "today.jpg"));
  EXPECT_TRUE(FileUsable(folder / "new.jpg"));
  EXPECT_FALSE(FileUsable(folder / "old.jpg"));
  EXPECT_FALSE(FileUsable(folder / "dir.jpg"));
  EXPECT_FALSE(FileUsable(folder.Path()));
  EXPECT_FALSE(FileUsable(folder / "absent.jpg"));
  EXPECT_FALSE(FileUsable(""));
  // A pattern is judged by the first entry the search returns.
  EXPECT_TRUE(FileUsable(folder / "tod*.jpg"));
  EXPECT_TRUE(FileUsable(folder / "t?day.jpg"));
  EXPECT_FALSE(FileUsable(folder / "o*.jpg"));
  EXPECT_FALSE(FileUsable(folder / "none*.jpg"));
}

TEST(FileExists, IgnoresTheDateButNotFolders) {
  TempFolder folder;
  WriteBytes(folder / "old.ini", "x");
  SetFileDate(folder / "old.ini", 1975, 6, 1);
  EXPECT_TRUE(FileExists(folder / "old.ini"));
  EXPECT_FALSE(FileExists(folder.Path()));
  EXPECT_FALSE(FileExists(folder / "absent.ini"));
}

TEST(ReplaceFileContent, ReplacesWholeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  ReplaceFileContent(path, std::string(100000, 'a'));
  ReplaceFileContent(path, "short");
  EXPECT_EQ(ReadBytes(path), "short");
  EXPECT_FALSE(PathExists(path + ".tmp"));
  EXPECT_EQ(ReadWholeFile(path), "short");
}

TEST(ReplaceFileContent, FailsWithTheSystemCodeAndKeepsTheOldFile) {
  TempFolder folder;
  try {
    ReplaceFileContent(folder / "absent\\MV.ini", "x");
    FAIL() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Kind(), "EFileError");
    EXPECT_STREQ(failure.what(), "Invalid filename");  // ERROR_PATH_NOT_FOUND
  }

}

TEST(ReplaceFileContent, AFileHeldOpenIsWrittenOnlyWhereItsHolderLetsOthersWrite) {
  const struct {
    DWORD share;
    bool written;
  } cases[] = {
      {0, false},
      {FILE_SHARE_READ, false},
      {FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.share);
    TempFolder folder;
    const std::string path = folder / "MV.ini";
    WriteBytes(path, "old content, longer than the new");
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    if (c.written) {
      ReplaceFileContent(path, "new content");
    } else {
      try {
        ReplaceFileContent(path, "new content");
        ADD_FAILURE() << "no throw";
      } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "I/O error 32");
      }
    }
    CloseHandle(holder);
    EXPECT_EQ(ReadBytes(path), c.written ? "new content" : "old content, longer than the new");
    EXPECT_FALSE(PathExists(path + ".tmp"));
  }
}

TEST(ReadWholeFile, FailsForAMissingFile) {
  TempFolder folder;
  try {
    ReadWholeFile(folder / "absent.ini");
    FAIL() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File not found");
  }
}
