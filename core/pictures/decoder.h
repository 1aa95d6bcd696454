// Which decoder a picture file goes to, told by what the file holds, and
// the one interface of the decoders of every format, which hand their rows
// to whoever receives them.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/pictures/format.h"
#include "core/pictures/rows.h"

// The format the picture at path is decoded as: the one its first bytes
// name (PictureFormatOfFile), whatever its name says, so that a ".jpg"
// file holding a PNG picture is shown. A file whose bytes name no format
// goes by its name, so that its failure names what a user expects of it
// (a picture of a format the system shows is always told by its bytes):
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

// What a decode is asked for.
struct DecodeRequest {
  // The bits per pixel of the screen the picture is for: a colour JPEG
  // picture for a palette screen (8 bits or fewer) gets the colour
  // quantiser's palette; every other picture comes in 24 bits.
  int screenBits = 24;
  // Transparency is laid over this colour (a COLORREF).
  COLORREF background = 0;
  // The least size the rows are needed at, the upright picture's width and
  // height: a JPEG picture is decoded at the smallest of libjpeg's scales
  // that still gives at least this, every other format (and a JPEG picture
  // asked for nothing smaller than itself) at its own size. {0, 0}: the
  // picture's own size.
  PictureSize atLeast;
};

// A loaded picture of any format, decoded in two steps as each of their
// decoders does: StartDecode reads the header's form and refuses a picture
// beyond the bounds; FinishDecode hands every row to sink, top row first
// (bottom row first, for a photo upside down or flipped, where sink takes
// rows so), and ends the decode, also when it fails or the sink throws.
// A decode that ended may be started again, for a second receiver.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  virtual void StartDecode(const DecodeRequest& request) = 0;
  virtual bool Decoding() const = 0;
  // The rows' form, once started.
  virtual const PictureForm& Form() const = 0;
  // The upright picture's own size as its header gives it, once loaded (a
  // bitmap's once started; {0, 0} before): the form's, unless the rows come
  // smaller than the picture.
  virtual PictureSize OwnSize() const = 0;
  virtual void FinishDecode(RowSink& sink) = 0;
  // The failure of a picture started whose rows find no memory to be held
  // in whole: as for a picture beyond the decoder's bounds.
  [[noreturn]] virtual void ThrowNoRoomToHold() const = 0;
};

// The decoder of format with the file at path loaded: its header read
// (a bitmap: only opened), the file kept open for the decode. The
// decoder's own failures ("Cannot open file %s", "JPEG error #%d", "PNG
// error: %s", ...); for Unknown "Picture error: unknown format"
// (EInvalidGraphic). A bitmap is loaded by the system's loader when it is
// started: "I/O error 13" when that does not take it.
std::unique_ptr<PictureDecoder> OpenPicture(const std::string& path, PictureFormat format);
