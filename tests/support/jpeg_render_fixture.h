// What the tests of the JPEG decoder and of its rendering share: a fresh
// rotation state, a program folder of its own and the screen's depth for
// each case, and libjpeg's failures as the program reports them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/pictures/bitmap.h"
#include "core/pictures/render.h"
#include "core/wallpaper/wallpaper_file.h"
#include "core/platform/program_files.h"
#include "support/fixtures.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

inline std::string Code(int code) { return "JPEG error #" + std::to_string(code); }

// Runs body; returns the Failure it threw, or one of kind Other with the
// message "no failure".
class RenderJpegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramDirForTests(folder_.Path());
    screen_ = ScreenBitsPerPixel();
  }
  void TearDown() override { SetProgramDirForTests(""); }

  std::string WallpaperPath() const { return folder_ / "Wallpaper.bmp"; }
  std::string Wallpaper() const { return ReadBytes(WallpaperPath()); }
  std::string ConvertPath(const std::string& path) {
    return ConvertPictureToWallpaper(path, PictureFormat::Jpeg, ProgramWallpaperFiles(), screen_, 0);
  }
  void Convert(const std::string& fixture) { ConvertPath(FixturePath(fixture)); }
  void Fit(const std::string& path, int w, int h) { RenderPictureForScreen(path, PictureFormat::Jpeg, w, h, screen_, 0, image_); }
  // Either of the two, by convert.
  void Render(const std::string& path, int w, int h, bool convert) {
    if (convert)
      ConvertPath(path);
    else
      Fit(path, w, h);
  }

  TempFolder folder_;
  Bitmap image_;
  int screen_ = 0;  // bits per pixel of the screen the decode is for
};
