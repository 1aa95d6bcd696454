// A full disk at every point of a rotation's writes (the settings file, its
// temporary file, the wallpaper file and its temporary file), through the
// file helpers' write-failure seam. Afterwards "MV.ini" and
// "Wallpaper.bmp" are each one whole file, old or new, and no temporary
// file is left unless it holds the only whole copy and the next start-up
// recovers it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/pictures/bitmap.h"
#include "core/wallpaper/bmp_file.h"
#include "core/platform/failure.h"
#include "core/platform/program_files.h"
#include "core/pictures/render.h"
#include "core/wallpaper/wallpaper_file.h"
#include "core/rotation/session.h"
#include "core/settings/store.h"
#include "core/wallpaper/install.h"
#include "core/platform/win_handles.h"
#include "support/bmp_reference.h"
#include "support/box_answerer.h"
#include "support/fixtures.h"
#include "support/held_pictures.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

void SetList(RotationSession& session, int count, bool shown) {
  session.rotation.interval = 0;
  HoldPictures(session, {});
  for (int i = 1; i <= count; ++i)
    AddHeldPicture(session, FixturePath(i % 2 ? "wide.jpg" : "colour.jpg"), shown && i % 3 == 0);
}

// The settings file and the wallpaper as one rotation writes them.
void Save(RotationSession& session, const std::string& picture) {
  SaveSettings(session);
  ConvertPictureToWallpaper(FixturePath(picture), PictureFormat::Jpeg, ProgramWallpaperFiles(), ScreenBitsPerPixel(), 0);
}

}  // namespace

TEST(FullDisk, NoWriteLeavesATornFile) {
  int cases = 0, failed = 0, lost = 0, recovered = 0;
  for (bool held : {false, true}) {
    TempFolder folder;
    SetProgramDirForTests(folder.Path());
    RotationSession session_;
    session_.settingsPath = SettingsFilePath();
    SetList(session_, 60, false);
    Save(session_, "colour.jpg");
    const std::string oldIni = ReadBytes(SettingsFilePath()), oldWallpaper = ReadBytes(WallpaperFilePath());
    SetList(session_, 60, true);
    Save(session_, "wide.jpg");
    const std::string newIni = ReadBytes(SettingsFilePath()), newWallpaper = ReadBytes(WallpaperFilePath());
    ASSERT_NE(oldIni, newIni);
    ASSERT_NE(oldWallpaper, newWallpaper);
    // In place, the settings file is written twice over: to the temporary
    // file and then to itself.
    const uint64_t needed = (held ? 2 : 1) * newIni.size() + newWallpaper.size();

    // Every 601 bytes, and byte by byte around the last one needed.
    std::vector<uint64_t> spaces;
    for (uint64_t space = 0; space <= needed + 600; space += 601) spaces.push_back(space);
    for (uint64_t space = needed - 3; space <= needed + 3; ++space) spaces.push_back(space);
    for (const uint64_t space : spaces) {
      SCOPED_TRACE(std::to_string(space) + " bytes free" + (held ? ", MV.ini held open" : ""));
      ++cases;
      WriteBytes(SettingsFilePath(), oldIni);
      WriteBytes(WallpaperFilePath(), oldWallpaper);
      FileHandle holder;
      if (held)
        holder = FileHandle(CreateFileA(SettingsFilePath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
      SetList(session_, 60, true);
      SetDiskSpaceForTests(space);
      bool fails = false;
      try {
        Save(session_, "wide.jpg");
      } catch (const Failure& failure) {
        fails = true;
        EXPECT_EQ(failure.Message(), "I/O error 112");
      }
      SetDiskSpaceForTests(std::nullopt);
      holder.Reset();
      failed += fails;
      EXPECT_EQ(fails, space < needed);

      const std::string ini = ReadBytes(SettingsFilePath()), wallpaper = ReadBytes(WallpaperFilePath());
      const bool wallpaperWhole = wallpaper == oldWallpaper || wallpaper == newWallpaper;
      EXPECT_TRUE(wallpaperWhole) << wallpaper.size() << " bytes";
      EXPECT_FALSE(PathExists(WallpaperFilePath() + ".tmp"));
      bool iniWhole = ini == oldIni || ini == newIni;
      if (iniWhole) {
        EXPECT_FALSE(PathExists(SettingsFilePath() + ".tmp"));
      } else {
        // Torn in place: the temporary file holds the whole new content,
        // and the next start recovers it.
        EXPECT_TRUE(held);
        EXPECT_EQ(ReadBytes(SettingsFilePath() + ".tmp"), newIni);
        session_ = RotationSession();
        BoxAnswerer answerer;
        LoadSettings(session_, [](const std::wstring&) { return false; });  // nothing is taken off the list
        iniWhole = ReadBytes(SettingsFilePath()) == newIni && !PathExists(SettingsFilePath() + ".tmp");
        EXPECT_TRUE(iniWhole);
        recovered += iniWhole;
      }
      lost += !iniWhole + !wallpaperWhole;
    }
    SetProgramDirForTests("");
  }
  std::printf("full disk (injected): %d cases tried, %d writes failed, %d recovered at start, "
              "%d files lost\n",
              cases, failed, recovered, lost);
  EXPECT_GT(recovered, 0);
  EXPECT_EQ(lost, 0);
}

// The conversion writes its rows while it decodes, a block at a time from
// the file's end: a full disk at any block leaves the old wallpaper whole.
TEST(FullDisk, AStreamedConversionLeavesTheOldWallpaperWhole) {
  TempFolder folder;
  SetProgramDirForTests(folder.Path());
  ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), ScreenBitsPerPixel(), 0);
  const std::string oldWallpaper = ReadBytes(WallpaperFilePath());
  ConvertPictureToWallpaper(FixturePath("restart.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), ScreenBitsPerPixel(), 0);
  const std::string newWallpaper = ReadBytes(WallpaperFilePath());
  const uint64_t block = BmpFileRows::BlockBytes, size = newWallpaper.size();
  ASSERT_GT(size, block);
  // The last block (written first) holds the file's end beyond the last
  // multiple of the block size, the next one a whole block.
  const uint64_t first = size - (size - 1) / block * block;
  std::vector<uint64_t> spaces = {0, 1, 4096, first / 2, first - 1, first, first + 1, first + block / 2, size - 1,
                                  size, size + 1};
  int cases = 0, failed = 0, lost = 0;
  for (const uint64_t space : spaces) {
    SCOPED_TRACE(std::to_string(space) + " bytes free");
    ++cases;
    WriteBytes(WallpaperFilePath(), oldWallpaper);
    SetDiskSpaceForTests(space);
    bool fails = false;
    try {
      ConvertPictureToWallpaper(FixturePath("restart.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), ScreenBitsPerPixel(), 0);
    } catch (const Failure& failure) {
      fails = true;
      EXPECT_EQ(failure.Message(), "I/O error 112");
    }
    SetDiskSpaceForTests(std::nullopt);
    failed += fails;
    EXPECT_EQ(fails, space < size);
    const std::string wallpaper = ReadBytes(WallpaperFilePath());
    const bool whole = wallpaper == (fails ? oldWallpaper : newWallpaper);
    EXPECT_TRUE(whole) << wallpaper.size() << " bytes";
    EXPECT_FALSE(PathExists(WallpaperFilePath() + ".tmp"));
    lost += !whole;
  }
  SetProgramDirForTests("");
  std::printf("full disk (injected) in a streamed conversion: %d cases tried, %d writes failed, %d files lost\n",
              cases, failed, lost);
  EXPECT_EQ(lost, 0);
}
