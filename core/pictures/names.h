// The names of picture files as users know them: what the folder import
// takes, and what a name says of a file whose bytes say nothing.
#pragma once

#include <string>
#include <vector>

// The path, its A to Z lowered, ends in ".png", ".gif" or ".webp", judged
// by the name the system opens ("ok.png." is a PNG name).
bool IsConvertedFormatName(const std::string& path);

// A name the folder import takes: a JPEG name (path::IsJpegName) or a PNG, GIF
// or WebP one. Bitmaps stay out of the import.
bool IsImportedPictureName(const std::string& path);

// The names the folder import takes: the program's own formats
// (IsImportedPictureName), and those of the formats the system's decoders
// show, by the extensions given (SystemPictureExtensions of
// core/pictures/system_image.h), where a bitmap's name stays out.
class PictureNames {
 public:
  explicit PictureNames(std::vector<std::string> systemExtensions);
  bool Imported(const std::string& path) const;

 private:
  std::vector<std::string> systemExtensions_;
};
