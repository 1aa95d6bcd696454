// A picture of a format the program leaves to Windows' own decoders, the
// Windows Imaging Component: TIFF, ICO and JPEG XR on every Windows since
// XP SP3, HEIF, AVIF, JPEG XL and camera RAW where their codecs are
// installed. The component and COM are loaded when such a picture is
// first met, never for a picture of the program's own formats. The rows
// come a strip at a time, 24-bit (blue, green, red), transparency laid over
// the desktop's colour, turned upright by the orientation the component
// reads from the picture's metadata.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pictures/decoding.h"
#include "core/pictures/format.h"
#include "core/pictures/rows.h"

class SystemImage {
 public:
  // At most this much memory for one decode, as for every picture: the
  // decoded picture, counted also where its rows go straight to a file,
  // with the copy that a photo turned by 90 degrees is held in. What the
  // system's codec holds of its own is the system's.
  static constexpr size_t MaxDecodeMemory = MaxPictureDecodeMemory;
  // The rows asked of the component at a time: a strip of about this many
  // bytes.
  static constexpr size_t StripBytes = 512 * 1024;

  SystemImage();
  ~SystemImage();
  SystemImage(const SystemImage&) = delete;
  SystemImage& operator=(const SystemImage&) = delete;

  // Opens the file with the system's decoder of format and reads its first
  // frame's size and orientation. Failures, each a picture's own, named
  // by format (Failure::Format): no component or no codec of the format
  // is UnsupportedFormat, with the system's extension for the format where
  // there is one (SystemExtensionName); a file that cannot be opened is
  // CannotOpen; a codec that refuses the data, Damaged.
  void LoadFromFile(const std::string& path, PictureFormat format);

  // The decode in two steps, as every decoder's (core/pictures/decoder.h).
  // A picture beyond the bounds is TooLarge, before any row.
  void StartDecode(COLORREF background);
  bool Decoding() const { return started_; }
  const PictureForm& Form() const { return form_; }
  void FinishDecode(RowSink& sink);

  // The Exif orientation read (1 to 8): 1 where the picture names none.
  int Orientation() const { return orientation_; }

 private:
  struct Session;

  [[noreturn]] void Fail(HRESULT result) const;

  std::unique_ptr<Session> session_;
  PictureFormat format_ = PictureFormat::Unknown;
  PictureForm stored_;
  PictureForm form_;
  COLORREF background_ = 0;
  int orientation_ = 1;
  bool started_ = false;
  bool opaque_ = false;  // the picture has no transparency: no blending
};

// The name of the system's free extension that brings the decoder of the
// format, in the program's text ("Расширения для изображений HEIF",
// "Расширение AV1"); empty where Windows has none to install.
std::string SystemExtensionName(PictureFormat format);

// The file name extensions (".tif", lowered, with their dot) of every
// format that the system's decoders show besides the program's own, as
// the component names them; none where it is missing. Asks the component,
// loading it: only the editor's import and chooser need it.
std::vector<std::string> SystemPictureExtensions();
