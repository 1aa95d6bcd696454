#include "core/platform/file_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/win_handles.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {
// The folder the path is in, without its final backslash.
std::string ExtractDirOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }
}  // namespace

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
  EXPECT_FALSE(FileUsable(folder / "today.jpg\\"));  // a file named as a folder
  // A pattern is judged by the first entry the search returns.
  EXPECT_TRUE(FileUsable(folder / "tod*.jpg"));
  EXPECT_TRUE(FileUsable(folder / "t?day.jpg"));
  EXPECT_FALSE(FileUsable(folder / "o*.jpg"));
  EXPECT_FALSE(FileUsable(folder / "none*.jpg"));
}

TEST(FileUsableAtAnyLength, ReachesWhatTheAnsiCallsCannot) {
  // MAX_PATH characters and more: the ANSI calls refuse the path (Windows
  // without its long-path option; Wine from 261 on), the wide calls find
  // the file.
  TempFolder folder;
  for (size_t length : {259u, 260u, 300u}) {
    SCOPED_TRACE(length);
    const std::string path = FileAtLength(folder.Path(), length, "p" + std::to_string(length) + ".jpg");
    ASSERT_EQ(path.size(), length);
    EXPECT_EQ(PathTooLong(path), length >= MAX_PATH);
    // Wine's ANSI calls still take a path of exactly MAX_PATH characters
    // (its buffer holds the zero beyond them); Windows' do not.
    if (length != MAX_PATH) {
      EXPECT_EQ(FileUsable(path), length < MAX_PATH);
    }
    EXPECT_TRUE(FileUsableAtAnyLength(path));
    // Missing, or a folder, it is no file at any length.
    EXPECT_FALSE(FileUsableAtAnyLength(path + "x"));
    EXPECT_FALSE(FileUsableAtAnyLength(ExtractDirOf(path)));
  }
  EXPECT_FALSE(PathTooLong(""));
  EXPECT_FALSE(FileUsableAtAnyLength(""));
  // Characters, not bytes, count: every Cyrillic letter is one.
  EXPECT_FALSE(PathTooLong("C:\\" + std::string(255, '\xC0')));
  EXPECT_TRUE(PathTooLong("C:\\" + std::string(257, '\xC0')));
}

TEST(FileExists, IgnoresTheDateButNotFolders) {
  TempFolder folder;
  WriteBytes(folder / "old.ini", "x");
  SetFileDate(folder / "old.ini", 1975, 6, 1);
  EXPECT_TRUE(FileExists(folder / "old.ini"));
  EXPECT_FALSE(FileExists(folder.Path()));
  EXPECT_FALSE(FileExists(folder / "absent.ini"));
}

// The one reader of whole files, read a slice of 64 KB at a time: every
// byte, in order, up to the end or to its bound, whichever comes first.
TEST(ReadWholeFile, GivesTheWholeFileOrItsFirstBytesUpToTheBound) {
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
    EXPECT_EQ(ReadWholeFile(folder / "long.ini", c.most), expected);
    const std::optional<std::string> tried = TryReadWholeFile(folder / "long.ini", c.most);
    ASSERT_TRUE(tried.has_value());
    EXPECT_EQ(*tried, expected);
  }
  EXPECT_EQ(ReadWholeFile(folder / "empty.ini"), "");
  EXPECT_EQ(TryReadWholeFile(folder / "empty.ini"), std::optional<std::string>(""));
}

// A file it cannot open: nothing from the one, the file's failure by the
// system's code from the other. Another reader does not keep it out; a
// writer that shares nothing does, and so does one that lets it read but
// writes meanwhile (the reader does not share writing).
TEST(ReadWholeFile, AFileItCannotOpenIsNothingOrTheFilesFailure) {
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
      EXPECT_EQ(TryReadWholeFile(c.path), std::optional<std::string>("held"));
      EXPECT_EQ(ReadWholeFile(c.path), "held");
      continue;
    }
    EXPECT_EQ(TryReadWholeFile(c.path), std::nullopt);
    try {
      ReadWholeFile(c.path);
      ADD_FAILURE() << "read";
    } catch (const Failure& failure) {
      EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
      EXPECT_EQ(failure.Message(), c.message);
    }
  }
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
  const std::string path = folder / "MV.ini", old = "[MV]\r\nFrequence=4\r\n";
  WriteBytes(path, old);
  // Another program holds the old file open and lets nobody in.
  FileHandle holder(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);
  try {
    ReplaceFileContent(path, "x");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
    EXPECT_STREQ(failure.what(), "I/O error 32");  // ERROR_SHARING_VIOLATION
  }
  holder.Reset();
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"MV.ini"}));

  // A folder that is gone: its own code, and nothing is made anywhere.
  try {
    ReplaceFileContent(folder / "absent\\MV.ini", "x");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
    EXPECT_STREQ(failure.what(), "Invalid filename");  // ERROR_PATH_NOT_FOUND
  }
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"MV.ini"}));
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

TEST(ReplaceFileContent, RefusesAReadOnlyFileAndLeavesIt) {
  // Windows refuses to write over a read-only file; Wine's ReplaceFileA
  // would replace it all the same, so the program asks first.
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  WriteBytes(path, "old");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    ReplaceFileContent(path, "new");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File access denied");
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(ReplaceFileContent, WritesInPlaceWhereNoTemporaryFileCanBeMade) {
  // A folder, or another program's file held open, under the temporary
  // file's name: the file is written in place, the other one left alone.
  // On Windows a folder whose rights let the user write "MV.ini" but not
  // create files takes the same way; Wine has no such rights to test.
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held file" : "folder");
    TempFolder folder;
    const std::string path = folder / "MV.ini";
    WriteBytes(path, "old content");
    FileHandle holder;
    if (held) {
      WriteBytes(path + ".tmp", "someone else's");
      holder = FileHandle(CreateFileA((path + ".tmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
      ASSERT_TRUE(holder);
    } else {
      ASSERT_TRUE(CreateDirectoryA((path + ".tmp").c_str(), nullptr));
    }
    ReplaceFileContent(path, "new");
    holder.Reset();
    EXPECT_EQ(ReadBytes(path), "new");
    if (held) {
      EXPECT_EQ(ReadBytes(path + ".tmp"), "someone else's");
    }
    EXPECT_EQ(GetFileAttributesA((path + ".tmp").c_str()) & FILE_ATTRIBUTE_DIRECTORY, held ? 0u : FILE_ATTRIBUTE_DIRECTORY);
  }
}

TEST(ReplaceFileContent, AFolderOfTheNameIsNotReplaced) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  WriteBytes(path + "\\inside", "kept");
  try {
    ReplaceFileContent(path, "new");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File access denied");
  }
  EXPECT_EQ(ReadBytes(path + "\\inside"), "kept");
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(ReplaceFileWith, ReportsAFileThatCannotBeOpenedItsOwnWay) {
  TempFolder folder;
  const std::string path = folder / "Wallpaper.bmp";
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  DWORD reported = 0;
  try {
    ReplaceFileWith(
        path, [](HANDLE file) { WriteWhole(file, "BM"); },
        [&](DWORD code) {
          reported = code;
          ThrowFailure(FailureKind::FCreateError, "Cannot create file");
        },
        Content::Derived);
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(FailureKindName(failure.Kind()), "EFCreateError");
  }
  EXPECT_EQ(reported, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"Wallpaper.bmp"}));
}

// The disk fills up at every point of a replacement: the file keeps its old
// content whole and the temporary file goes, or (in place, where another
// program holds the file open sharing write access) the temporary file
// keeps the only whole copy.
TEST(ReplaceFileContent, AFullDiskNeverTearsTheFile) {
  const std::string old(3000, 'o'), fresh(5000, 'n');
  for (bool held : {false, true}) {
    for (uint64_t space = 0; space <= 2 * fresh.size(); space += 250) {
      SCOPED_TRACE(std::to_string(space) + (held ? " bytes free, held open" : " bytes free"));
      TempFolder folder;
      const std::string path = folder / "MV.ini";
      WriteBytes(path, old);
      FileHandle holder;
      if (held)
        holder = FileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
      SetDiskSpaceForTests(space);
      bool failed = false;
      try {
        ReplaceFileContent(path, fresh);
      } catch (const Failure& failure) {
        failed = true;
        EXPECT_TRUE(failure.Message() == "I/O error 112") << failure.Message();
      }
      SetDiskSpaceForTests(std::nullopt);
      holder.Reset();
      const std::string now = ReadBytes(path), copy = ReadBytes(path + ".tmp");
      EXPECT_EQ(failed, space < (held ? 2 : 1) * fresh.size());
      if (!failed) {
        EXPECT_EQ(now, fresh);
        EXPECT_FALSE(PathExists(path + ".tmp"));
      } else if (now == old) {
        EXPECT_FALSE(PathExists(path + ".tmp"));
      } else {
        EXPECT_TRUE(held) << "torn without a holder";
        EXPECT_EQ(copy, fresh) << "torn with no whole copy beside it";
        EXPECT_EQ(fresh.compare(0, now.size(), now), 0);
      }
    }
  }
}

// Under Wine the replace alone drops them (Windows keeps them); the
// program sets them again.
TEST(ReplaceFileContent, KeepsTheFilesAttributes) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  WriteBytes(path, "old");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
  ReplaceFileContent(path, "new");
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes);
}

// A file made only where none stands: created through its own temporary
// copy, but never through one that stands there already, which is another
// writer's in the middle of its swap (under Wine the file is missing
// between a replace's two renames, its whole new content beside it).
TEST(CreateFileWithContent, MakesOnlyANewFileAndLeavesAnotherWritersCopyAlone) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  CreateFileWithContent(path, "first");
  EXPECT_EQ(ReadBytes(path), "first");
  EXPECT_FALSE(PathExists(path + ".tmp"));
  CreateFileWithContent(path, "second");
  EXPECT_EQ(ReadBytes(path), "first") << "an existing file was written over";

  DeleteFileA(path.c_str());
  WriteBytes(path + ".tmp", "the whole list of another run");
  CreateFileWithContent(path, "default");
  EXPECT_EQ(ReadBytes(path), "default");
  EXPECT_EQ(ReadBytes(path + ".tmp"), "the whole list of another run");
}

// Another program holds the file for a moment, sharing nothing: the reader
// that reports its failure waits for it; the one that goes on without the
// file does not. A file held for good is the failure of the sharing
// violation, and one that is not there is nothing to the reader that asks
// whether it is there.
TEST(ReadWholeFile, WaitsForAFileHeldForAMoment) {
  TempFolder folder;
  WriteBytes(folder / "held.ini", "the list");
  for (const char* reader : {"ReadWholeFile", "ReadWholeFileIfPresent"}) {
    SCOPED_TRACE(reader);
    FileHandle holder(CreateFileA((folder / "held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    EXPECT_EQ(TryReadWholeFile(folder / "held.ini"), std::nullopt);
    std::thread release([&] {
      Sleep(200);
      holder.Reset();
    });
    const std::optional<std::string> read = std::string(reader) == "ReadWholeFile"
                                                ? std::optional<std::string>(ReadWholeFile(folder / "held.ini"))
                                                : ReadWholeFileIfPresent(folder / "held.ini");
    release.join();
    EXPECT_EQ(read, std::optional<std::string>("the list"));
  }
  EXPECT_EQ(ReadWholeFileIfPresent(folder / "absent.ini"), std::nullopt);
  FileHandle holder(CreateFileA((folder / "held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  try {
    ReadWholeFileIfPresent(folder / "held.ini");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message(), "I/O error 32");
  }
}

// Between the two renames of another run's replace (Wine's) the file is
// missing beside its staged copy: the reader waits for the second.
TEST(ReadWholeFile, WaitsForTheFileOfASwapUnderWay) {
  TempFolder folder;
  WriteBytes(folder / "MV.ini.tmp", "the new list");
  std::thread swap([&] {
    Sleep(200);
    MoveFileExA((folder / "MV.ini.tmp").c_str(), (folder / "MV.ini").c_str(), 0);
  });
  const std::string read = ReadWholeFile(folder / "MV.ini");
  swap.join();
  EXPECT_EQ(read, "the new list");
}

// A file held for a moment without sharing is written once the hold ends.
TEST(ReplaceFileContent, WaitsForAFileHeldForAMoment) {
  TempFolder folder;
  WriteBytes(folder / "held.ini", "old");
  FileHandle holder(CreateFileA((folder / "held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  std::thread release([&] {
    Sleep(200);
    holder.Reset();
  });
  EXPECT_NO_THROW(ReplaceFileContent(folder / "held.ini", "new"));
  release.join();
  EXPECT_EQ(ReadBytes(folder / "held.ini"), "new");
  EXPECT_FALSE(PathExists(folder / "held.ini.tmp"));
}

// What stands in the file's way decides where the new content goes, and
// neither file is ever written where it stands: the one that does not take
// it keeps its bytes, and no temporary file stays.
TEST(ReplaceWholeOrBeside, TakesTheFileOrTheOneBesideItWholeOrNeither) {
  auto holdSharingWrite = [](const std::string& path) {
    return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  };
  auto holdAlone = [](const std::string& path) {
    return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  };
  enum class Goes { ToTheFile, Beside, Nowhere };
  struct Case {
    const char* name;
    std::function<std::vector<FileHandle>(const std::string& file, const std::string& beside)> prepare;
    Goes goes;
  };
  const Case cases[] = {
      {"nothing in the way", [](const std::string&, const std::string&) { return std::vector<FileHandle>{}; },
       Goes::ToTheFile},
      {"the file missing", [](const std::string& file, const std::string&) {
         DeleteFileA(file.c_str());
         return std::vector<FileHandle>{};
       },
       Goes::ToTheFile},
      {"the file held open, its writing shared",
       [&](const std::string& file, const std::string&) {
         std::vector<FileHandle> held;
         held.push_back(holdSharingWrite(file));
         return held;
       },
       Goes::Beside},
      {"a folder named like the file's temporary file",
       [](const std::string& file, const std::string&) {
         CreateDirectoryA((file + ".tmp").c_str(), nullptr);
         return std::vector<FileHandle>{};
       },
       Goes::Beside},
      {"the file held open alone",
       [&](const std::string& file, const std::string&) {
         std::vector<FileHandle> held;
         held.push_back(holdAlone(file));
         return held;
       },
       Goes::Beside},
      {"the file held open by a writer sharing only its reading",
       [&](const std::string& file, const std::string&) {
         std::vector<FileHandle> held;
         held.push_back(FileHandle(CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, 0, nullptr)));
         return held;
       },
       Goes::Beside},
      {"the file read-only",
       [](const std::string& file, const std::string&) {
         SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
         return std::vector<FileHandle>{};
       },
       Goes::Beside},
      {"the file a folder",
       [](const std::string& file, const std::string&) {
         DeleteFileA(file.c_str());
         CreateDirectoryA(file.c_str(), nullptr);
         return std::vector<FileHandle>{};
       },
       Goes::Beside},
      {"both held open alone",
       [&](const std::string& file, const std::string& beside) {
         std::vector<FileHandle> held;
         held.push_back(holdAlone(file));
         held.push_back(holdAlone(beside));
         return held;
       },
       Goes::Nowhere},
      {"both held open, their writing shared",
       [&](const std::string& file, const std::string& beside) {
         std::vector<FileHandle> held;
         held.push_back(holdSharingWrite(file));
         held.push_back(holdSharingWrite(beside));
         return held;
       },
       Goes::Nowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string file = folder / "Wallpaper.bmp", beside = folder / "Wallpaper2.bmp";
    WriteBytes(file, "the old picture");
    WriteBytes(beside, "the one beside it");
    std::string written;
    DWORD reported = 0;
    {
      std::vector<FileHandle> held = c.prepare(file, beside);
      try {
        written = ReplaceWholeOrBeside(
            file, beside, [](HANDLE handle) { WriteWhole(handle, "the new picture"); },
            [&](DWORD code) {
              reported = code;
              ThrowFailure(FailureKind::FCreateError, "Cannot create file");
            });
      } catch (const Failure& failure) {
        EXPECT_EQ(FailureKindName(failure.Kind()), "EFCreateError");
      }
    }
    const bool fileIsFolder = (GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0;
    switch (c.goes) {
      case Goes::ToTheFile:
        EXPECT_EQ(written, file);
        EXPECT_EQ(ReadBytes(file), "the new picture");
        EXPECT_EQ(ReadBytes(beside), "the one beside it");
        break;
      case Goes::Beside:
        EXPECT_EQ(written, beside);
        if (!fileIsFolder) EXPECT_EQ(ReadBytes(file), "the old picture");
        EXPECT_EQ(ReadBytes(beside), "the new picture");
        break;
      case Goes::Nowhere:
        EXPECT_EQ(written, "");
        EXPECT_NE(reported, 0u);
        if (!fileIsFolder) EXPECT_EQ(ReadBytes(file), "the old picture");
        EXPECT_EQ(ReadBytes(beside), "the one beside it");
        break;
    }
    EXPECT_FALSE(PathExists(beside + ".tmp"));
    if (std::string(c.name) != "a folder named like the file's temporary file") EXPECT_FALSE(PathExists(file + ".tmp"));
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // for the folder's removal
  }
}
