#include "core/wallpaper/install.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "core/pictures/bitmap.h"
#include "core/platform/program_files.h"
#include "support/bmp_reference.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

// Each of the two wallpaper files, "Wallpaper.bmp" and "Wallpaper2.bmp"
// beside it, with what a stopped conversion left as "<name>.tmp".
TEST(TidyWallpaperFile, TakesAWholeCopyOnlyWhereTheFileIsMissingOrTorn) {
  TempFolder folder;
  SetProgramDirForTests(folder.Path());
  Bitmap picture;
  picture.Create(3, 2, 24);
  const std::string bytes = BmpFileOf(picture);
  Bitmap other;
  other.Create(5, 4, 24);
  const std::string old = BmpFileOf(other);
  // Sized first and written from its end, headers last: killed before its
  // headers, a file of the right length that begins with zeros.
  const std::string unheaded = std::string(54, '\0') + bytes.substr(54);
  const struct {
    const char* name;
    std::optional<std::string> file;  // nothing: missing
    std::string copy;
    std::string expected;  // the file afterwards; the copy is gone
  } cases[] = {
      {"missing beside a whole copy", std::nullopt, bytes, bytes},
      {"missing beside a cut copy", std::nullopt, bytes.substr(0, bytes.size() - 1), ""},
      {"missing beside a copy without its headers", std::nullopt, unheaded, ""},
      {"missing beside a copy longer than its headers say", std::nullopt, bytes + "x", ""},
      {"whole beside a whole copy", old, bytes, old},
      {"whole beside a cut copy", old, bytes.substr(0, 60), old},
      {"cut short beside a whole copy", old.substr(0, old.size() - 7), bytes, bytes},
      {"without its headers beside a whole copy", std::string(old.size(), '\0'), bytes, bytes},
      {"cut short beside a cut copy", old.substr(0, 40), bytes.substr(0, 40), old.substr(0, 40)},
  };
  for (const std::string& path : {WallpaperFilePath(), folder / "Wallpaper2.bmp"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(path + ": " + c.name);
      DeleteFileA(path.c_str());
      if (c.file) WriteBytes(path, *c.file);
      WriteBytes(path + ".tmp", c.copy);
      TidyWallpaperFile();
      EXPECT_EQ(ReadBytes(path), c.expected);
      EXPECT_FALSE(PathExists(path + ".tmp"));
    }
    DeleteFileA(path.c_str());
  }
  SetProgramDirForTests("");
}
