#include "core/wallpaper/wallpaper_file.h"

#include <memory>

#include "core/pictures/decoder.h"
#include "core/platform/failure.h"
#include "core/platform/file_replace.h"
#include "core/platform/file_writing.h"
#include "core/wallpaper/bmp_file.h"
#include "core/wallpaper/placed_picture.h"
#include "core/wallpaper/writer_thread.h"

namespace {

// The started decode's rows into the open file, through PlacedRows where
// the layout places them. A placed picture's averaging and writing run on
// the writer thread while the decoder goes on with the next rows; a picture
// written as it is goes straight to the file, where handing each row over
// to another thread costs as much as the writing it would overlap.
void WriteRows(HANDLE file, PictureDecoder& picture, const WallpaperLayout& layout) {
  BmpFileRows rows(file, layout.placed ? PlacedForm(layout.screen) : picture.Form());
  if (!layout.placed) {
    picture.FinishDecode(rows);
    rows.Finish();
    return;
  }
  PlacedRows placed(picture.Form(), layout.placement, layout.screen, layout.background, rows, picture.OwnSize());
  {
    WriterThreadRows behind(picture.Form(), placed);
    picture.FinishDecode(behind);
    behind.Finish();
  }
  placed.Finish();
  rows.Finish();
}

}  // namespace

std::string ConvertPictureToWallpaper(const std::string& path, PictureFormat format, const WallpaperFiles& files,
                                      int screenDepth, COLORREF background, const WallpaperLayout& layout,
                                      PictureSize* size) {
  const std::unique_ptr<PictureDecoder> picture = OpenPicture(path, format);
  // A placed picture is decoded at the size of its rectangle on the
  // screen, where the decoder can decode it smaller.
  DecodeRequest request = {screenDepth, background, {}};
  if (layout.placed) request.atLeast = DecodeSizeFor(layout.placement, picture->OwnSize(), layout.screen);
  picture->StartDecode(request);
  if (size) *size = picture->OwnSize();
  const auto write = [&](HANDLE file) {
    // Asked a second time where the swap cannot be made after all and the
    // file beside it is written: the decode runs again.
    if (!picture->Decoding()) picture->StartDecode(request);
    WriteRows(file, *picture, layout);
  };
  return WriteWallpaperFile(files, write);
}

std::string WriteWallpaperFile(const WallpaperFiles& files, const file::ContentWriter& write) {
  const auto cannotCreate = [&](DWORD) { ThrowFailure(FailureKind::FCreateError, "Cannot create file " + files.first); };
  // A failure of the file itself (a full disk, a file held) says so in its
  // report, apart from the picture's own.
  return WhileDoing(FailureActivity::WritingWallpaper, [&] {
    // Written beside the old file and swapped in whole: the file the
    // desktop setting names is never left torn. Made again from its
    // pictures at every change, it is not worth a flush of many megabytes.
    if (!files.second.empty()) return file::ReplaceWholeOrBeside(files.first, files.second, write, cannotCreate);
    file::ReplaceWith(files.first, write, cannotCreate, file::Content::Derived);
    return files.first;
  });
}
