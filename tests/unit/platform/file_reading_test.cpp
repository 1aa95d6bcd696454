#include "core/platform/file_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "core/platform/failure.h"
#include "core/platform/win_handles.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

// The one reader of whole files, read a slice of 64 KB at a time: every
// byte, in order, up to the end or to its bound, whichever comes first.
TEST(ReadWhole, GivesTheWholeFileOrItsFirstBytesUpToTheBound) {
  TempFolder folder;
  std::string content;
  for (size_t i = 0; content.size() < 3 * 65536 + 17; ++i) content += static_cast<char>(i * 7 % 251);
  WriteBytes(folder / "long.ini", content);
  WriteBytes(folder / "empty.ini", "");
  const struct {
    size_t most;
    size_t expected;  // bytes from the start
  } cases[] = {
      {SIZE_MAX, content.size()}, {0, 0},          {1, 1},
      {65535, 65535},             {65536, 65536},  {65537, 65537},
      {content.size() - 1, content.size() - 1},    {content.size(), content.size()},
      {content.size() + 1, content.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("at most " + std::to_string(c.most));
    const std::string expected = content.substr(0, c.expected);
    EXPECT_EQ(file::ReadWhole(folder / "long.ini", c.most), expected);
    const std::optional<std::string> tried = file::TryReadWhole(folder / "long.ini", c.most);
    ASSERT_TRUE(tried.has_value());
    EXPECT_EQ(*tried, expected);
  }
  EXPECT_EQ(file::ReadWhole(folder / "empty.ini"), "");
  EXPECT_EQ(file::TryReadWhole(folder / "empty.ini"), std::optional<std::string>(""));
}

// A file it cannot open: nothing from the one, the file's failure by the
// system's code from the other. Another reader does not keep it out; a
// writer that shares nothing does, and so does one that lets it read but
// writes meanwhile (the reader does not share writing).
TEST(ReadWhole, AFileItCannotOpenIsNothingOrTheFilesFailure) {
  TempFolder folder;
  WriteBytes(folder / "held.ini", "held");
  const struct {
    const char* what;
    std::string path;
    DWORD holdAccess, holdShare;  // another handle open meanwhile (0: none)
    const char* message;          // empty: read as it stands
  } cases[] = {
      {"a missing file", folder / "absent.ini", 0, 0, "File not found"},
      {"a missing folder", folder / "absent\\x.ini", 0, 0, "Invalid filename"},
      {"a folder", folder.Path(), 0, 0, "File access denied"},
      {"held by a writer sharing nothing", folder / "held.ini", GENERIC_WRITE, 0, "I/O error 32"},
      {"held by a writer sharing reading", folder / "held.ini", GENERIC_WRITE, FILE_SHARE_READ, "I/O error 32"},
      {"held by a reader sharing reading", folder / "held.ini", GENERIC_READ, FILE_SHARE_READ, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileHandle holder;
    if (c.holdAccess) {
      holder = FileHandle(CreateFileA(c.path.c_str(), c.holdAccess, c.holdShare, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_TRUE(holder);
    }
    if (!*c.message) {
      EXPECT_EQ(file::TryReadWhole(c.path), std::optional<std::string>("held"));
      EXPECT_EQ(file::ReadWhole(c.path), "held");
      continue;
    }
    EXPECT_EQ(file::TryReadWhole(c.path), std::nullopt);
    try {
      file::ReadWhole(c.path);
      ADD_FAILURE() << "read";
    } catch (const Failure& failure) {
      EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
      EXPECT_EQ(failure.Message(), c.message);
    }
  }
}

TEST(ReadWhole, FailsForAMissingFile) {
  TempFolder folder;
  try {
    file::ReadWhole(folder / "absent.ini");
    FAIL() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File not found");
  }
}

// Another program holds the file for a moment, sharing nothing: the reader
// that reports its failure waits for it; the one that goes on without the
// file does not. A file held for good is the failure of the sharing
// violation, and one that is not there is nothing to the reader that asks
// whether it is there.
TEST(ReadWhole, WaitsForAFileHeldForAMoment) {
  TempFolder folder;
  WriteBytes(folder / "held.ini", "the list");
  for (const char* reader : {"file::ReadWhole", "file::ReadWholeIfPresent"}) {
    SCOPED_TRACE(reader);
    FileHandle holder(CreateFileA((folder / "held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_EQ(file::TryReadWhole(folder / "held.ini"), std::nullopt);
    std::thread release([&] {
      Sleep(200);
      holder.Reset();
    });
    const std::optional<std::string> read = std::string(reader) == "file::ReadWhole"
                                                ? std::optional<std::string>(file::ReadWhole(folder / "held.ini"))
                                                : file::ReadWholeIfPresent(folder / "held.ini");
    release.join();
    EXPECT_EQ(read, std::optional<std::string>("the list"));
  }
  EXPECT_EQ(file::ReadWholeIfPresent(folder / "absent.ini"), std::nullopt);
  FileHandle holder(CreateFileA((folder / "held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  try {
    file::ReadWholeIfPresent(folder / "held.ini");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message(), "I/O error 32");
  }
}

// Between the two renames of another run's replace (Wine's) the file is
// missing beside its staged copy: the reader waits for the second.
TEST(ReadWhole, WaitsForTheFileOfASwapUnderWay) {
  TempFolder folder;
  WriteBytes(folder / "MV.ini.tmp", "the new list");
  std::thread swap([&] {
    Sleep(200);
    MoveFileExA((folder / "MV.ini.tmp").c_str(), (folder / "MV.ini").c_str(), 0);
  });
  const std::string read = file::ReadWhole(folder / "MV.ini");
  swap.join();
  EXPECT_EQ(read, "the new list");
}

// Compared a slice of a megabyte at a time: a difference in the last byte
// of a later slice, and a file that goes on past the other's end, count.
TEST(SameContent, ComparesEveryByteOfBothFiles) {
  TempFolder folder;
  const std::string content(3u << 19, 'x');  // one slice and a half
  std::string changed = content;
  changed.back() = 'y';
  WriteBytes(folder / "a", content);
  WriteBytes(folder / "same", content);
  WriteBytes(folder / "changed", changed);
  WriteBytes(folder / "longer", content + "x");
  WriteBytes(folder / "empty", "");
  WriteBytes(folder / "empty too", "");
  const struct {
    const char* other;
    bool same;
  } cases[] = {{"same", true}, {"changed", false}, {"longer", false}, {"empty", false}, {"absent", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(file::SameContent(folder / "a", folder / c.other), c.same) << c.other;
    EXPECT_EQ(file::SameContent(folder / c.other, folder / "a"), c.same) << c.other;
  }
  EXPECT_TRUE(file::SameContent(folder / "empty", folder / "empty too"));
  EXPECT_FALSE(file::SameContent(folder / "absent", folder / "absent"));
}
