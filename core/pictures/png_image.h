// A PNG picture read from its file, decoded with libpng into 24-bit rows
// (blue, green, red), top row first, its transparency laid over a
// background colour. Every kind of PNG file decodes: grey, palette, true
// colour, with or without alpha, 1 to 16 bits a sample, interlaced or not.
// No colour management: the samples are shown as the file stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/pictures/decoding.h"
#include "core/pictures/picture_source.h"
#include "core/pictures/rows.h"

class PngImage {
 public:
  // The decode's memory, as for every picture (MaxPictureDecodeMemory): a
  // picture whose header asks for more is refused before anything is
  // allocated for it.
  static constexpr size_t MaxDecodeMemory = MaxPictureDecodeMemory;
  // The decode's work: the file's own rows as they inflate (16-bit samples
  // and alpha included), bounded from the header, so that a small file
  // that would inflate to gigabytes is refused before its data are read.
  // A true-colour picture at the memory bound passes.
  static constexpr uint64_t MaxImageDataBytes = uint64_t{1} << 30;
  // The most that a chunk libpng reads may take, and the most ancillary
  // chunks kept: beyond them libpng skips the chunk. The chunks of any
  // length that the picture's pixels do not depend on (texts, suggested
  // palettes, a colour profile, Exif data) are passed over unread.
  static constexpr size_t MaxChunkBytes = 8u << 20;
  static constexpr unsigned MaxAncillaryChunks = 1000;

  PngImage();
  ~PngImage();
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  // Opens the file, keeping it open for the decode, and reads its header.
  // "Cannot open file %s" (EFOpenError); "PNG error: %s" (EPNG) with
  // libpng's words when the file is not a PNG picture or its header is
  // damaged.
  void LoadFromFile(const std::string& path);
  // The same of the bytes given, which it keeps for the decode.
  void Load(std::unique_ptr<PictureSource> bytes);

  // The picture's size from the header; 0 while nothing is loaded.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Interlaced() const { return interlaced_; }

  // Starts the decode: the form is 24 bits at the picture's size whatever
  // the screen (screenBits: a palette screen's receiver reduces the colours
  // itself). Transparent pixels are laid over background. A picture beyond
  // the bounds is refused here ("PNG error: picture too large"), before its
  // data are read. An interlaced picture is decoded whole here and held
  // (within the bound); any other streams its rows in FinishDecode.
  void StartDecode(int screenBits, uint32_t background);
  bool Decoding() const { return session_ != nullptr; }
  const PictureForm& Form() const { return form_; }
  // Hands every row to sink, top row first, and ends the decode, also when
  // it fails or the sink throws. A damaged or truncated file fails with
  // "PNG error: %s" (EPNG).
  void FinishDecode(RowSink& sink);

 private:
  class Session;

  std::unique_ptr<PictureSource> bytes_;
  std::unique_ptr<Session> session_;
  PictureForm form_;
  int width_ = 0;
  int height_ = 0;
  bool interlaced_ = false;
};
