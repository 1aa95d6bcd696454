#include "core/pictures/bmp_image.h"

#include <cstring>

#include "core/platform/failure.h"

void BmpImage::StartDecode() {
  Bitmap loaded;
  loaded.TakeHandle(static_cast<HBITMAP>(
      LoadImageA(nullptr, path_.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE)));
  if (loaded.Empty()) {
    SetLastError(ERROR_INVALID_DATA);
    ThrowPictureFileError();
  }
  if (loaded.BitsPerPixel() == 24) {
    rows_.Swap(loaded);
  } else {
    rows_.Create(loaded.Width(), loaded.Height(), 24);
    rows_.StretchDraw(RECT{0, 0, loaded.Width(), loaded.Height()}, loaded, COLORONCOLOR);
  }
  form_ = {rows_.Width(), rows_.Height(), 24, {}};
}

void BmpImage::FinishDecode(RowSink& sink) {
  const size_t rowBytes = static_cast<size_t>(rows_.Width()) * 3;
  for (int y = 0; y < rows_.Height(); ++y) {
    std::memcpy(sink.Place(y), rows_.Row(y), rowBytes);
    sink.Filled(y);
  }
}
