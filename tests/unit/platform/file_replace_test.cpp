#include "core/platform/file_replace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/file_reading.h"
#include "core/platform/win_handles.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

TEST(ReplaceContent, ReplacesWholeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  file::ReplaceContent(path, std::string(100000, 'a'));
  file::ReplaceContent(path, "short");
  EXPECT_EQ(ReadBytes(path), "short");
  EXPECT_FALSE(PathExists(path + ".tmp"));
  EXPECT_EQ(file::ReadWhole(path), "short");
}

TEST(ReplaceContent, FailsWithTheSystemCodeAndKeepsTheOldFile) {
  TempFolder folder;
  const std::string path = folder / "MV.ini", old = "[MV]\r\nFrequence=4\r\n";
  WriteBytes(path, old);
  // Another program holds the old file open and lets nobody in.
  FileHandle holder(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);
  try {
    file::ReplaceContent(path, "x");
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
    file::ReplaceContent(folder / "absent\\MV.ini", "x");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_EQ(FailureKindName(failure.Kind()), "EFileError");
    EXPECT_STREQ(failure.what(), "Invalid filename");  // ERROR_PATH_NOT_FOUND
  }
  EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"MV.ini"}));
}

TEST(ReplaceContent, AFileHeldOpenIsWrittenOnlyWhereItsHolderLetsOthersWrite) {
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
      file::ReplaceContent(path, "new content");
    } else {
      try {
        file::ReplaceContent(path, "new content");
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

TEST(ReplaceContent, RefusesAReadOnlyFileAndLeavesIt) {
  // Windows refuses to write over a read-only file; Wine's ReplaceFileA
  // would replace it all the same, so the program asks first.
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  WriteBytes(path, "old");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    file::ReplaceContent(path, "new");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File access denied");
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(ReplaceContent, WritesInPlaceWhereNoTemporaryFileCanBeMade) {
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
    file::ReplaceContent(path, "new");
    holder.Reset();
    EXPECT_EQ(ReadBytes(path), "new");
    if (held) {
      EXPECT_EQ(ReadBytes(path + ".tmp"), "someone else's");
    }
    EXPECT_EQ(GetFileAttributesA((path + ".tmp").c_str()) & FILE_ATTRIBUTE_DIRECTORY, held ? 0u : FILE_ATTRIBUTE_DIRECTORY);
  }
}

TEST(ReplaceContent, AFolderOfTheNameIsNotReplaced) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  WriteBytes(path + "\\inside", "kept");
  try {
    file::ReplaceContent(path, "new");
    ADD_FAILURE() << "no throw";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File access denied");
  }
  EXPECT_EQ(ReadBytes(path + "\\inside"), "kept");
  EXPECT_FALSE(PathExists(path + ".tmp"));
}

TEST(ReplaceWith, ReportsAFileThatCannotBeOpenedItsOwnWay) {
  TempFolder folder;
  const std::string path = folder / "Wallpaper.bmp";
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  DWORD reported = 0;
  try {
    file::ReplaceWith(
        path, [](HANDLE file) { file::WriteWhole(file, "BM"); },
        [&](DWORD code) {
          reported = code;
          ThrowFailure(FailureKind::FCreateError, "Cannot create file");
        },
        file::Content::Derived);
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
TEST(ReplaceContent, AFullDiskNeverTearsTheFile) {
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
        file::ReplaceContent(path, fresh);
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
TEST(ReplaceContent, KeepsTheFilesAttributes) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  WriteBytes(path, "old");
  const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
  file::ReplaceContent(path, "new");
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes);
}

// A file made only where none stands: created through its own temporary
// copy, but never through one that stands there already, which is another
// writer's in the middle of its swap (under Wine the file is missing
// between a replace's two renames, its whole new content beside it).
TEST(CreateWithContent, MakesOnlyANewFileAndLeavesAnotherWritersCopyAlone) {
  TempFolder folder;
  const std::string path = folder / "MV.ini";
  file::CreateWithContent(path, "first");
  EXPECT_EQ(ReadBytes(path), "first");
  EXPECT_FALSE(PathExists(path + ".tmp"));
  file::CreateWithContent(path, "second");
  EXPECT_EQ(ReadBytes(path), "first") << "an existing file was written over";

  DeleteFileA(path.c_str());
  WriteBytes(path + ".tmp", "the whole list of another run");
  file::CreateWithContent(path, "default");
  EXPECT_EQ(ReadBytes(path), "default");
  EXPECT_EQ(ReadBytes(path + ".tmp"), "the whole list of another run");
}

// A file held for a moment without sharing is written once the hold ends.
TEST(ReplaceContent, WaitsForAFileHeldForAMoment) {
  TempFolder folder;
  WriteBytes(folder / "held.ini", "old");
  FileHandle holder(CreateFileA((folder / "held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  std::thread release([&] {
    Sleep(200);
    holder.Reset();
  });
  EXPECT_NO_THROW(file::ReplaceContent(folder / "held.ini", "new"));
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
        written = file::ReplaceWholeOrBeside(
            file, beside, [](HANDLE handle) { file::WriteWhole(handle, "the new picture"); },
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
        if (!fileIsFolder) {
          EXPECT_EQ(ReadBytes(file), "the old picture");
        }
        EXPECT_EQ(ReadBytes(beside), "the new picture");
        break;
      case Goes::Nowhere:
        EXPECT_EQ(written, "");
        EXPECT_NE(reported, 0u);
        if (!fileIsFolder) {
          EXPECT_EQ(ReadBytes(file), "the old picture");
        }
        EXPECT_EQ(ReadBytes(beside), "the one beside it");
        break;
    }
    EXPECT_FALSE(PathExists(beside + ".tmp"));
    if (std::string(c.name) != "a folder named like the file's temporary file") {
      EXPECT_FALSE(PathExists(file + ".tmp"));
    }
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // for the folder's removal
  }
}
