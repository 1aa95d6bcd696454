// The rows a picture decoder hands over, caught in memory as colours, and
// the comparison with a reference picture file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/pictures/rows.h"
#include "support/screen.h"

// Takes 24-bit rows (blue, green, red) or 8-bit ones (palette indices) of
// the form given, and checks that they come once each, top row first.
class CapturedRows : public RowSink {
 public:
  explicit CapturedRows(const PictureForm& form);
  uint8_t* Place(int y) override;
  void Filled(int y) override;
  // The picture as colours; its problem names any row out of order or
  // missing.
  Pixels Picture() const;
  int RowsFilled() const { return filled_; }

 private:
  PictureForm form_;
  std::vector<std::vector<uint8_t>> rows_;
  int placed_ = 0, filled_ = 0;
  std::string problem_;
};

// Decodes with any decoder of the shape StartDecode(...) / Form() /
// FinishDecode(RowSink&): the picture its rows make.
template <class Decoder, class... Start>
Pixels DecodeRows(Decoder& decoder, Start... start) {
  decoder.StartDecode(start...);
  CapturedRows rows(decoder.Form());
  decoder.FinishDecode(rows);
  return rows.Picture();
}

// The largest difference of one channel over two pictures of the same
// size; a large number (and a failure) when the sizes differ.
int MaxChannelDifference(const Pixels& a, const Pixels& b);
