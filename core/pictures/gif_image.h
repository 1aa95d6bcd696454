// A GIF picture read from its file, decoded with giflib: its first frame,
// as a still picture, on the file's screen (its logical size), in 24-bit
// rows (blue, green, red), top row first. The screen's part that the frame
// leaves uncovered, and the frame's transparent colour, show a background
// colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/pictures/decoding.h"
#include "core/pictures/picture_source.h"
#include "core/pictures/rows.h"

class GifImage {
 public:
  // The decode's memory, as for every picture: the screen's 24-bit rows
  // and the first frame's colour indices, which the decode holds whole (an
  // interlaced frame comes in four passes). A file whose screen or frame
  // asks for more is refused before anything is allocated for it.
  static constexpr size_t MaxDecodeMemory = MaxPictureDecodeMemory;

  GifImage();
  ~GifImage();
  GifImage(const GifImage&) = delete;
  GifImage& operator=(const GifImage&) = delete;

  // Opens the file, keeping it open for the decode, and reads its screen
  // descriptor. "Cannot open file %s" (EFOpenError); "GIF error: %s"
  // (EGIF) with giflib's words when the file is no GIF picture.
  void LoadFromFile(const std::string& path);
  // The same of the bytes given, which it keeps for the decode.
  void Load(std::unique_ptr<PictureSource> bytes);

  // The picture's size (the file's screen); 0 while nothing is loaded.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Decodes the first frame and holds it: the form is 24 bits at the
  // screen's size, whatever the screen (screenBits). Later frames are not
  // read. "GIF error: picture too large" beyond the bound; "GIF error: %s"
  // for a damaged or truncated file, or one without a frame.
  void StartDecode(int screenBits, uint32_t background);
  bool Decoding() const { return frame_ != nullptr; }
  const PictureForm& Form() const { return form_; }
  // Hands every row to sink, top row first, and ends the decode, also when
  // the sink throws.
  void FinishDecode(RowSink& sink);

 private:
  struct Frame;

  std::unique_ptr<PictureSource> bytes_;
  std::unique_ptr<Frame> frame_;
  PictureForm form_;
  int width_ = 0;
  int height_ = 0;
};
