#include "core/pictures/names.h"

#include "core/platform/path_names.h"
#include "core/platform/plain_text.h"

bool IsConvertedFormatName(const std::string& path) {
  const std::string lowered = text::LowerAscii(path::OpenedName(path));
  for (const char* tail : {".png", ".gif", ".webp"})
    if (lowered.ends_with(tail)) return true;
  return false;
}

bool IsImportedPictureName(const std::string& path) { return path::IsJpegName(path) || IsConvertedFormatName(path); }

PictureNames::PictureNames(std::vector<std::string> systemExtensions) {
  for (std::string& name : systemExtensions)
    if (name != ".bmp" && name != ".dib" && name != ".rle") systemExtensions_.push_back(std::move(name));
}

bool PictureNames::Imported(const std::string& path) const {
  if (IsImportedPictureName(path)) return true;
  const std::string lowered = text::LowerAscii(path::OpenedName(path));
  for (const std::string& tail : systemExtensions_)
    if (lowered.ends_with(tail)) return true;
  return false;
}
