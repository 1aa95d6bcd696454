#include "core/platform/file_retry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

TEST(PassingFileFailure, TellsAMomentsFailureFromOneThatLasts) {
  TempFolder folder;
  WriteBytes(folder / "file.ini", "x");
  WriteBytes(folder / "read-only.ini", "x");
  SetFileAttributesA((folder / "read-only.ini").c_str(), FILE_ATTRIBUTE_READONLY);
  WriteBytes(folder / "swapped.ini.tmp", "the new content");
  CreateDirectoryA((folder / "folder.ini.tmp").c_str(), nullptr);
  const struct {
    const char* what;
    std::string path;
    DWORD code;
    bool passing;
  } cases[] = {
      {"held without sharing", folder / "file.ini", ERROR_SHARING_VIOLATION, true},
      {"a locked range", folder / "file.ini", ERROR_LOCK_VIOLATION, true},
      // Its attributes show: the user may not write it, and never will.
      {"denied, a read-only file", folder / "read-only.ini", ERROR_ACCESS_DENIED, false},
      {"denied, a folder", folder.Path(), ERROR_ACCESS_DENIED, false},
      {"denied, nothing there", folder / "absent.ini", ERROR_ACCESS_DENIED, false},
      // A pending delete (a file removed while another handle shares its
      // removal) is not in this table: on Windows every open of it, and the
      // reading of its attributes, is denied until that handle closes;
      // Wine still opens it and shows its attributes, so it cannot be made
      // here.
      {"missing beside its staged copy", folder / "swapped.ini", ERROR_FILE_NOT_FOUND, true},
      {"missing alone", folder / "absent.ini", ERROR_FILE_NOT_FOUND, false},
      {"missing beside a folder of the copy's name", folder / "folder.ini", ERROR_FILE_NOT_FOUND, false},
      {"no folder", folder / "absent\\x.ini", ERROR_PATH_NOT_FOUND, false},
      {"a full disk", folder / "file.ini", ERROR_DISK_FULL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PassingFileFailure(c.path, c.code), c.passing);
  }
  SetFileAttributesA((folder / "read-only.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA((folder / "read-only.ini").c_str());
  RemoveDirectoryA((folder / "folder.ini.tmp").c_str());
}

TEST(RetryWhilePassing, MakesTheCallAgainOnlyWhileItsFailurePasses) {
  TempFolder folder;
  WriteBytes(folder / "file.ini", "x");
  const struct {
    const char* what;
    std::vector<DWORD> failures;  // the codes of the failed calls before one succeeds
    bool succeeds;                // a call after the failures succeeds
    size_t calls;                 // the calls made
    DWORD code;                   // GetLastError() after a false result
  } cases[] = {
      {"at once", {}, true, 1, 0},
      {"after three sharing violations", {32, 32, 33}, true, 4, 0},
      {"a failure that lasts", {ERROR_DISK_FULL}, true, 1, ERROR_DISK_FULL},
      {"a violation, then a failure that lasts", {32, ERROR_ACCESS_DENIED}, true, 2, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_t calls = 0;
    const bool done = RetryWhilePassing(folder / "file.ini", [&] {
      if (calls < c.failures.size()) {
        SetLastError(c.failures[calls++]);
        return false;
      }
      ++calls;
      return c.succeeds;
    });
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(done, c.code == 0);
    if (!done) {
      EXPECT_EQ(GetLastError(), c.code);
    }
  }
}

TEST(RetryWhilePassing, GivesUpOnAViolationThatNeverEnds) {
  TempFolder folder;
  size_t calls = 0;
  const bool done = RetryWhilePassing(folder / "file.ini", [&] {
    ++calls;
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  });
  EXPECT_FALSE(done);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_GT(calls, 1u);
}
