// A WebP picture read from its file, decoded with libwebp: lossy or
// lossless, with or without alpha, and of an animation its first frame,
// on the animation's canvas. 24-bit rows (blue, green, red), top row
// first, transparency and the canvas the frame leaves uncovered laid over
// a background colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/pictures/decoding.h"
#include "core/pictures/picture_source.h"
#include "core/pictures/rows.h"

class WebpImage {
 public:
  // The decode's memory, as for every picture: the file, which libwebp
  // decodes from memory, the decoded frame (4 bytes a pixel, held whole),
  // libwebp's own buffers (counted as 4 bytes a pixel more: a lossless
  // picture's are about that), and the 24-bit rows. A file whose header
  // asks for more is refused before anything is allocated for it.
  static constexpr size_t MaxDecodeMemory = MaxPictureDecodeMemory;

  WebpImage();
  ~WebpImage();
  WebpImage(const WebpImage&) = delete;
  WebpImage& operator=(const WebpImage&) = delete;

  // Opens the file, keeping it open for the decode, and reads its header.
  // "Cannot open file %s" (EFOpenError); "WebP error: %s" (EWEBP) when
  // the file is no WebP picture or its header is damaged.
  void LoadFromFile(const std::string& path);
  // The same of the bytes given, which it keeps for the decode.
  void Load(std::unique_ptr<PictureSource> bytes);

  // The picture's size (an animation's canvas); 0 while nothing is loaded.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Animated() const { return animated_; }

  // Reads the file and decodes the (first) frame, held until its rows are
  // handed over: the form is 24 bits at the picture's size, whatever the
  // screen (screenBits). "WebP error: picture too large" beyond the bound;
  // "WebP error: %s" for a damaged or truncated file.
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
  bool animated_ = false;
};
