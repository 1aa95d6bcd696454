// A Windows bitmap file read by the system's own loader, which takes every
// form a bitmap file has (palettes, 16 and 32 bits, run-length coding), and
// handed on as 24-bit rows, top row first, as a decoder hands them: for a
// wallpaper file that holds the bitmap placed. The bitmap's own file is
// only read.
#pragma once

#include <windows.h>

#include <string>

#include "core/pictures/bitmap.h"
#include "core/pictures/rows.h"

class BmpImage {
 public:
  // Keeps the path; the file is read when the decode starts.
  void LoadFromFile(const std::string& path) { path_ = path; }

  // Loads the bitmap and holds it in true colour. "I/O error 13"
  // (EFileError) when the system's loader does not take the file.
  void StartDecode();
  // The bitmap stays held once loaded: a second receiver gets the same rows.
  bool Decoding() const { return !rows_.Empty(); }
  const PictureForm& Form() const { return form_; }
  void FinishDecode(RowSink& sink);

 private:
  std::string path_;
  Bitmap rows_;
  PictureForm form_;
};
