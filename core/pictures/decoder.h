// Which decoder a picture file goes to, told by what the file holds, and
// the one interface of the decoders that hand their rows as 24-bit true
// colour (PNG, GIF, WebP).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/pictures/format.h"
#include "core/pictures/rows.h"

// The format the picture at path is decoded as: the one its first bytes
// name (PictureFormatOfFile), whatever its name says, so that a ".jpg"
// file holding a PNG picture is shown. A file whose bytes name no format
// goes by its name, so that its failure names what a user expects of it:
// a JPEG name is Jpeg (libjpeg's words on what it found), a PNG, GIF or
// WebP name is Unknown (EInvalidGraphic), any other is Bmp (the bitmap
// check's words). A device is never opened: it goes by its name too, and
// one of a PNG, GIF or WebP name is a file that cannot be opened.
// "Cannot open file %s" (EFOpenError) for a file that cannot be opened.
PictureFormat FormatToDecode(const std::string& path);

// The picture at path is made into the wallpaper file when it is shown
// (every format but Bmp). A file that cannot be opened goes by its name:
// a JPEG, PNG, GIF or WebP name needs a conversion. Reads the file's first
// bytes.
bool NeedsConversion(const std::string& path);

// A loaded picture of PNG, GIF or WebP, decoded in two steps as each of
// their decoders does: StartDecode reads the header's form and refuses a
// picture beyond the bounds; FinishDecode hands every row to sink, top row
// first, and ends the decode, also when it fails or the sink throws.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // The rows are 24 bits whatever screenBits; transparency is laid over
  // background (a COLORREF).
  virtual void StartDecode(int screenBits, COLORREF background) = 0;
  virtual bool Decoding() const = 0;
  virtual const PictureForm& Form() const = 0;
  virtual void FinishDecode(RowSink& sink) = 0;
};

// The decoder of format (Png, Gif or Webp) with the file at path loaded:
// its header read, the file kept open for the decode. The decoder's own
// failures ("Cannot open file %s", "PNG error: %s", ...); for any other
// format "Picture error: unknown format" (EInvalidGraphic).
std::unique_ptr<PictureDecoder> OpenPicture(const std::string& path, PictureFormat format);
