// A JPEG picture read from its file, decoded on demand into a Bitmap
// with libjpeg. The decoder settings are fixed but for the scale (full
// size, or smaller where the picture is shown smaller): floating-point
// inverse DCT at full size, block smoothing, smooth upsampling, no progressive display.
// A photo whose Exif segment names its orientation (a phone held turned)
// is handed on upright, as picture viewers show it: every size and row
// below is the upright picture's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/pictures/decoding.h"
#include "core/pictures/picture_source.h"
#include "core/pictures/rows.h"

class Bitmap;

class JpegImage {
 public:
  // At most this much memory for one decode, as for every picture: libjpeg's own buffers (a
  // progressive file keeps all its coefficients, the two-pass colour
  // quantiser the whole picture) plus the decoded picture, counted also
  // where its rows go straight to a file, so that a picture decodes or
  // fails alike whoever receives it. A photo shown turned by 90 degrees
  // (Exif orientations 5 to 8) is held whole once more to be turned, and
  // that copy counts too. Beyond it: JERR_OUT_OF_MEMORY for the picture
  // and its turned copy, before either is allocated, JERR_NO_BACKING_STORE
  // for libjpeg's buffers. One upside down or flipped streams bottom row
  // first to a receiver that takes rows so (the wallpaper file, the
  // bitmap); any other receiver gets it held, within the bound, else "Out
  // of memory" (EOutOfMemory) before its first row.
  static constexpr size_t MaxDecodeMemory = MaxPictureDecodeMemory;
  // More scans than any encoder writes; a file with more is hostile (each
  // scan costs a pass over the whole picture): JERR_BAD_SCAN_SCRIPT.
  static constexpr int MaxScans = 500;
  // The decode's work: scans times the picture's area (width x height
  // from the header). 100 megapixels in 20 scans pass, beyond that a file
  // ends in JERR_BAD_SCAN_SCRIPT when its next scan begins.
  static constexpr uint64_t MaxScanPixels = uint64_t{100'000'000} * 20;
  // The greatest palette the colour quantiser may produce: the 256 of an
  // 8-bit screen less the 20 the system keeps for itself.
  static constexpr int MaxPaletteColours = 236;

  JpegImage();
  ~JpegImage();
  JpegImage(const JpegImage&) = delete;
  JpegImage& operator=(const JpegImage&) = delete;

  // Opens the file, keeping it open for the decode, and parses its JPEG
  // header, with the orientation its Exif segment names. "Cannot open file %s"
  // (EFOpenError) when it cannot be opened, "JPEG error #%d" (EJPEG, with
  // libjpeg's message code) when the header is not valid. An empty file
  // loads; its decoding fails.
  void LoadFromFile(const std::string& path);
  // The same of the bytes given, which it keeps for the decode.
  void Load(std::unique_ptr<PictureSource> bytes);

  // The Exif orientation of the file loaded (1 to 8, ExifOrientation of
  // core/pictures/exif_orientation.h): 1 where it names none, or its Exif segment
  // is damaged.
  int Orientation() const { return orientation_; }

  // Decodes the picture at its own size into target, which then holds it:
  // a colour picture as 24-bit true colour when screenBits is more than 8,
  // else as 8 bits with a palette of at most MaxPaletteColours colours; a
  // CMYK or YCCK picture always as 24-bit true colour; a
  // greyscale picture always as 8 bits with at most MaxPaletteColours grey
  // levels. Data that end early, break off or make no sense (libjpeg's
  // warnings of that) fail as a damaged picture, "JPEG error #%d" with the
  // warning's code; a few bytes of padding before a marker, any bytes
  // before the end marker and anything after it are no damage. Failures: "JPEG error #%d"
  // (EJPEG), "Out of memory" (EOutOfMemory); target is then left
  // unchanged.
  void Decode(Bitmap& target, int screenBits);

  // The same decode in two steps, for a receiver of its rows that needs
  // to know the picture's form first. StartDecode reads the file as far as
  // the first row needs (a file in several scans: all of it), so that most
  // failures come before any row; Form() then gives the output's size
  // (the upright picture's), depth and palette. FinishDecode hands every
  // row of the upright picture to sink, top row first (bottom row first,
  // for a photo upside down or flipped, where sink takes rows so), and
  // ends the decode, also when it fails or the sink throws.
  // Failures as Decode's.
  // atLeast: the least size the rows are needed at (the upright
  // picture's): the picture is decoded at the smallest of libjpeg's scales
  // n/8 (its DCT scaling) whose size is still at least this on both sides;
  // {0, 0} or a size not smaller than the picture's own: at its own size.
  void StartDecode(int screenBits, PictureSize atLeast = {});
  bool Decoding() const { return session_ != nullptr; }
  const PictureForm& Form() const { return form_; }
  // The upright picture's own size as the header gives it, once loaded,
  // whatever the scale it is decoded at.
  PictureSize OwnSize() const { return ownSize_; }
  void FinishDecode(RowSink& sink);

  // The failure of a picture whose decoded rows find no memory to be held
  // in whole: "JPEG error #%d" (JERR_EMPTY_IMAGE).
  [[noreturn]] static void ThrowNoRoomToHold();

 private:
  class Session;

  std::unique_ptr<PictureSource> bytes_;
  std::unique_ptr<Session> session_;
  int orientation_ = 1;
  PictureForm stored_;  // the picture as the file stores it
  PictureForm form_;    // as it is shown: turned upright
  PictureSize ownSize_;
};
