#include "core/wallpaper/wallpaper_depth.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/platform/program_files.h"
#include "core/wallpaper/wallpaper_file.h"
#include "support/fixtures.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

namespace {

class WallpaperDepthTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetWindowsVersionForTests(std::nullopt);
    SetScreenDepthForTests(std::nullopt);
    SetProgramDirForTests("");
  }
};

uint16_t BitsPerPixelOfBmp(const std::string& bytes) {
  uint16_t bits = 0;
  if (bytes.size() >= 30) std::memcpy(&bits, bytes.data() + 28, 2);
  return bits;
}

}  // namespace

// On a palette screen and a true-colour one, before Windows 8 and from it
// on: before it the screen is asked once and its depth decides (a colour
// JPEG photo's wallpaper file, made for that depth, gets the quantiser's
// palette on the palette screen), from it on the screen is never asked
// and the file is true colour, as the desktop is.
TEST_F(WallpaperDepthTest, AsksTheScreenOnlyBeforeWindows8) {
  TempFolder folder;
  SetProgramDirForTests(folder.Path());
  const struct {
    DWORD major, minor;
    int screen;
    int depth, asks, fileBits;
  } cases[] = {
      {5, 1, 8, 8, 1, 8},    {6, 1, 8, 8, 1, 8},     {6, 1, 32, 32, 1, 24},
      {6, 2, 8, 32, 0, 24},  {6, 3, 8, 32, 0, 24},   {10, 0, 16, 32, 0, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + ", a screen of " +
                 std::to_string(c.screen) + " bits");
    SetWindowsVersionForTests(WindowsVersionForTests{c.major, c.minor});
    SetScreenDepthForTests(c.screen);
    const int depth = WallpaperScreenDepth();
    EXPECT_EQ(depth, c.depth);
    EXPECT_EQ(ScreenDepthAsksForTests(), c.asks);
    ConvertPictureToWallpaper(FixturePath("colour.jpg"), PictureFormat::Jpeg, ProgramWallpaperFiles(), depth, 0);
    EXPECT_EQ(BitsPerPixelOfBmp(ReadBytes(WallpaperFilePath())), c.fileBits);
  }
}
