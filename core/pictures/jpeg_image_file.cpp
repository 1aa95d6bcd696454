// The platform's part of a JPEG picture: its file opened for the decoder
// (core/pictures/jpeg_image.cpp), and its decode into a bitmap.
#include "core/pictures/jpeg_image.h"

#include "core/pictures/bitmap.h"
#include "core/pictures/picture_file.h"
#include "core/platform/failure.h"
#include "core/platform/path_names.h"

void JpegImage::LoadFromFile(const std::string& path) {
  // A device (a port, a printer, a disk) is never opened: it cannot be
  // opened as a picture's file.
  if (path::IsDeviceName(path))
    ThrowPictureFailure(FailureKind::FOpenError, "Cannot open file " + path, PictureProblem::CannotOpen);
  // Kept open until the decode, sharing only reading: the file decoded is
  // the one whose header was read.
  Load(OpenPictureFile(path));
}

void JpegImage::Decode(Bitmap& target, int screenBits) {
  StartDecode(screenBits);
  Bitmap picture;
  picture.Create(form_.width, form_.height, form_.bitsPerPixel, form_.palette);
  if (picture.Empty()) ThrowNoRoomToHold();
  BitmapRows rows(picture);
  FinishDecode(rows);
  target.Swap(picture);
}
