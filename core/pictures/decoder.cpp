#include "core/pictures/decoder.h"

#include "core/platform/failure.h"
#include "core/pictures/bmp_image.h"
#include "core/pictures/gif_image.h"
#include "core/pictures/jpeg_image.h"
#include "core/platform/path_names.h"
#include "core/pictures/decoding.h"
#include "core/pictures/names.h"
#include "core/pictures/png_image.h"
#include "core/pictures/system_image.h"
#include "core/pictures/webp_image.h"

namespace {

PictureFormat FormatByName(const std::string& path) {
  if (path::IsJpegName(path)) return PictureFormat::Jpeg;
  if (IsConvertedFormatName(path)) return PictureFormat::Unknown;
  return PictureFormat::Bmp;
}

// Each decoder's own class behind the one interface.
template <class Image, PictureFormat format>
class DecoderOf : public PictureDecoder {
 public:
  explicit DecoderOf(const std::string& path) { image_.LoadFromFile(path); }
  void StartDecode(const DecodeRequest& request) override {
    if constexpr (format == PictureFormat::Jpeg)
      image_.StartDecode(request.screenBits, request.atLeast);
    else if constexpr (format == PictureFormat::Bmp)
      image_.StartDecode();
    else
      image_.StartDecode(request.screenBits, request.background);
  }
  bool Decoding() const override { return image_.Decoding(); }
  const PictureForm& Form() const override { return image_.Form(); }
  PictureSize OwnSize() const override {
    if constexpr (format == PictureFormat::Jpeg)
      return image_.OwnSize();
    else if constexpr (format == PictureFormat::Bmp)
      return {image_.Form().width, image_.Form().height};
    else
      return {image_.Width(), image_.Height()};
  }
  void FinishDecode(RowSink& sink) override { image_.FinishDecode(sink); }
  [[noreturn]] void ThrowNoRoomToHold() const override {
    if constexpr (format == PictureFormat::Jpeg) JpegImage::ThrowNoRoomToHold();
    ThrowPictureError(format, "picture too large", PictureProblem::TooLarge);
  }

 private:
  Image image_;
};

// A picture of a format the system's decoders show.
class SystemDecoder : public PictureDecoder {
 public:
  SystemDecoder(const std::string& path, PictureFormat format) : format_(format) { image_.LoadFromFile(path, format); }
  void StartDecode(const DecodeRequest& request) override { image_.StartDecode(request.background); }
  bool Decoding() const override { return image_.Decoding(); }
  const PictureForm& Form() const override { return image_.Form(); }
  PictureSize OwnSize() const override { return {image_.Form().width, image_.Form().height}; }
  void FinishDecode(RowSink& sink) override { image_.FinishDecode(sink); }
  [[noreturn]] void ThrowNoRoomToHold() const override {
    ThrowPictureError(format_, "picture too large", PictureProblem::TooLarge);
  }

 private:
  PictureFormat format_;
  SystemImage image_;
};

}  // namespace

PictureFormat FormatToDecode(const std::string& path) {
  // A device (a port, a printer, a disk) is never opened: whatever its
  // name, it is a file that cannot be opened as a picture's. Its name
  // still tells which decoder would refuse it.
  if (path::IsDeviceName(path)) {
    const PictureFormat named = FormatByName(path);
    if (named == PictureFormat::Unknown)
      ThrowPictureFailure(FailureKind::FOpenError, "Cannot open file " + path, PictureProblem::CannotOpen);
    return named;
  }
  const PictureFormat held = PictureFormatOfFile(path);
  return held == PictureFormat::Unknown ? FormatByName(path) : held;
}

bool NeedsConversion(const std::string& path) {
  try {
    return FormatToDecode(path) != PictureFormat::Bmp;
  } catch (const Failure&) {
    // Its own failure comes when it is tried; here only the kind of
    // picture counts, and the name is all that is known of it.
    return IsImportedPictureName(path);
  }
}

std::unique_ptr<PictureDecoder> OpenPicture(const std::string& path, PictureFormat format) {
  if (ShownBySystem(format)) return std::make_unique<SystemDecoder>(path, format);
  switch (format) {
    case PictureFormat::Jpeg: return std::make_unique<DecoderOf<JpegImage, PictureFormat::Jpeg>>(path);
    case PictureFormat::Png: return std::make_unique<DecoderOf<PngImage, PictureFormat::Png>>(path);
    case PictureFormat::Gif: return std::make_unique<DecoderOf<GifImage, PictureFormat::Gif>>(path);
    case PictureFormat::Webp: return std::make_unique<DecoderOf<WebpImage, PictureFormat::Webp>>(path);
    case PictureFormat::Bmp: return std::make_unique<DecoderOf<BmpImage, PictureFormat::Bmp>>(path);
    default: break;  // Unknown
  }
  ThrowPictureError(PictureFormat::Unknown, "unknown format", PictureProblem::NotAPicture);
}
