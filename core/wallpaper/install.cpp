#include "core/wallpaper/install.h"

#include <windows.h>

#include "core/pictures/bitmap.h"
#include "core/pictures/bitmap_check.h"
#include "core/wallpaper/bmp_file.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/platform/file_checks.h"
#include "core/platform/program_files.h"
#include "core/pictures/decoder.h"
#include "core/platform/staged_path.h"
#include "core/wallpaper/placement.h"
#include "core/wallpaper/wallpaper_depth.h"
#include "core/wallpaper/wallpaper_file.h"
#include "core/wallpaper/wallpaper_setting.h"

namespace {

// How the wallpaper file holds the picture by the plan.
WallpaperLayout LayoutOf(const DesktopPlan& plan, COLORREF background) {
  WallpaperLayout layout;
  if (!plan.placedInFile) return layout;
  layout.placed = true;
  layout.placement = plan.placement;
  layout.screen = plan.screen;
  layout.background = background;
  return layout;
}

}  // namespace

void InstallWallpaper(const std::string& path, const WallpaperFiles& files, bool broadcast, Placement placement) {
  std::string bitmapPath = path;
  PictureSize picture;
  // The decoder is chosen by what the file holds; a bitmap is handed to
  // the system as it is.
  const PictureFormat format = path.empty() ? PictureFormat::Bmp : FormatToDecode(path);
  const DesktopPlan plan = PlanDesktop(placement);
  // The desktop colour is asked only for a file written: a run that
  // converts no picture never asks for it.
  const auto writeFile = [&](int screenDepth, PictureSize* size) {
    const COLORREF background = DesktopBackground();
    return ConvertPictureToWallpaper(path, format, files, screenDepth, background, LayoutOf(plan, background), size);
  };
  if (format != PictureFormat::Bmp) {
    // The screen's depth decides only a JPEG file's form (a palette
    // screen's gets the quantiser's palette): it is asked for no other
    // picture, never by a run that converts none, and not where the
    // desktop is always true colour.
    bitmapPath = writeFile(format == PictureFormat::Jpeg ? WallpaperScreenDepth() : 24, &picture);
  } else if (!path.empty()) {
    picture = CheckBitmapFile(path);
    // A placement that scales is the wallpaper file's, placed, in true
    // colour at every depth; the bitmap's own file stays as it is.
    if (plan.placedInFile) bitmapPath = writeFile(24, nullptr);
  }
  NameAsWallpaper(bitmapPath, files, broadcast,
                  [&](const RegistryKey& desktop) { WriteDesktopStyle(desktop, plan, picture); });
}

namespace {
// A conversion stopped by a kill or a full disk leaves "<path>.tmp" beside
// the file: where the file is missing (a replace stopped halfway; under
// Wine it removes the old file before it renames the new one) or torn,
// and the copy is whole, the copy takes its place; any other copy goes.
// Only the headers and the lengths are read: a copy of any size costs no
// memory to judge.
void TidyCopyOf(const std::string& path) {
  const std::string temporary = StagedPathFor(path);
  if (!file::Exists(temporary)) return;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool replaceable = attributes == INVALID_FILE_ATTRIBUTES ||
                           (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && !BmpFileWholeAt(path));
  if (replaceable && BmpFileWholeAt(temporary) &&
      MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return;
  // The result is not looked at: another run's conversion in progress
  // holds the file open, and it is that run's to finish.
  DeleteFileA(temporary.c_str());
}
}  // namespace

void TidyWallpaperFile() {
  TidyCopyOf(WallpaperFilePath());
  TidyCopyOf(SecondWallpaperFilePath());
}
