#include "core/platform/file_writing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {
// Bytes of every value, longer than the slices of a megabyte the copy and
// the writes go in.
std::string Content(size_t size) {
  std::string content(size, '\0');
  for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 13 % 251);
  return content;
}
}  // namespace

TEST(CopyToNew, CopiesEveryByteAndNeverOverAnotherFile) {
  TempFolder folder;
  const std::string content = Content((5u << 20) / 2 + 7);
  WriteBytes(folder / "MV.ini", content);
  ASSERT_TRUE(file::CopyToNew(folder / "MV.ini", folder / "MV.ini.damaged"));
  EXPECT_EQ(ReadBytes(folder / "MV.ini.damaged"), content);

  WriteBytes(folder / "MV.ini.damaged2", "another copy");
  EXPECT_FALSE(file::CopyToNew(folder / "MV.ini", folder / "MV.ini.damaged2"));
  EXPECT_EQ(ReadBytes(folder / "MV.ini.damaged2"), "another copy");
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"MV.ini", "MV.ini.damaged", "MV.ini.damaged2"}));
}

TEST(CopyToNew, AMissingSourceIsItsFailureAndMakesNothing) {
  TempFolder folder;
  try {
    file::CopyToNew(folder / "absent.ini", folder / "copy.ini");
    ADD_FAILURE() << "copied";
  } catch (const Failure& failure) {
    EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
    EXPECT_EQ(failure.Message(), "File not found");
  }
  EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

// A copy the disk cannot hold fails with the full disk's code and is
// removed: a torn copy would pass for a whole one.
TEST(CopyToNew, AFullDiskLeavesNoTornCopy) {
  TempFolder folder;
  const std::string content = Content(3000);
  WriteBytes(folder / "MV.ini", content);
  for (uint64_t space : {uint64_t{0}, uint64_t{1}, uint64_t{2999}}) {
    SCOPED_TRACE(std::to_string(space) + " bytes free");
    SetDiskSpaceForTests(space);
    std::optional<std::string> message;
    try {
      file::CopyToNew(folder / "MV.ini", folder / "MV.ini.damaged");
    } catch (const Failure& failure) {
      message = failure.Message();
    }
    SetDiskSpaceForTests(std::nullopt);
    EXPECT_EQ(message, std::optional<std::string>("I/O error 112"));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"MV.ini"});
  }
}

TEST(WriteInPlace, WritesTheFileOverOrMakesItAndKeepsItsAttributes) {
  TempFolder folder;
  WriteBytes(folder / "MV.ini", std::string(5000, 'o'));
  ASSERT_TRUE(SetFileAttributesA((folder / "MV.ini").c_str(), FILE_ATTRIBUTE_HIDDEN));
  const std::string content = Content(3000);
  file::WriteInPlace(folder / "MV.ini", content);
  EXPECT_EQ(ReadBytes(folder / "MV.ini"), content);  // the longer old content is cut off
  EXPECT_TRUE(GetFileAttributesA((folder / "MV.ini").c_str()) & FILE_ATTRIBUTE_HIDDEN);

  file::WriteInPlace(folder / "new.ini", "new");
  EXPECT_EQ(ReadBytes(folder / "new.ini"), "new");
}

TEST(RemoveOwn, RemovesAReadOnlyFileAndPassesOverAMissingOne) {
  TempFolder folder;
  WriteBytes(folder / "Wallpaper.bmp.tmp", "BM");
  ASSERT_TRUE(SetFileAttributesA((folder / "Wallpaper.bmp.tmp").c_str(), FILE_ATTRIBUTE_READONLY));
  file::RemoveOwn(folder / "Wallpaper.bmp.tmp");
  file::RemoveOwn(folder / "absent.tmp");
  EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}
