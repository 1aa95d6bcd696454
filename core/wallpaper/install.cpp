#include "core/wallpaper/install.h"

#include <windows.h>

#include "core/pictures/bitmap.h"
#include "core/pictures/bitmap_check.h"
#include "core/wallpaper/bmp_file.h"
#include "core/wallpaper/desktop_placement.h"
#include "core/wallpaper/earlier_wallpaper.h"
#include "core/platform/file_checks.h"
#include "core/platform/program_files.h"
#include "core/pictures/decoder.h"
#include "core/platform/staged_path.h"
#include "core/wallpaper/placement.h"
#include "core/platform/registry_key.h"
#include "core/wallpaper/wallpaper_depth.h"
#include "core/wallpaper/wallpaper_file.h"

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
  // Registry and shell results are deliberately not checked: the user is
  // told nothing either way, and the flags below are set all the same.
  RegistryKey desktop;
  desktop.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_ALL_ACCESS);
  if (!bitmapPath.empty() && desktop) KeepEarlierWallpaper(desktop);
  // The placement goes first: the system reads it with the wallpaper.
  if (!bitmapPath.empty() && desktop) WriteDesktopStyle(desktop, plan, picture);
  if (!bitmapPath.empty() && desktop && desktop.SetString("WallPaper", bitmapPath) == ERROR_SUCCESS) {
    // The second wallpaper file is of use only while the setting names
    // it; once it names another, it goes. The result is not looked at:
    // a program that holds it open keeps it until the next change.
    if (bitmapPath != files.second) DeleteFileA(files.second.c_str());
  }
  if (broadcast) {
    // The path itself: a null one asks for the system's default wallpaper,
    // which nothing promises is the value just written. The call writes
    // that same value again, and tells the other windows. An empty path
    // (an empty entry the user kept) wrote nothing; passed on, it would
    // remove the wallpaper: the system only applies what it has.
    if (bitmapPath.empty())
      SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDCHANGE);
    else
      SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(bitmapPath.c_str()),
                            SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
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
