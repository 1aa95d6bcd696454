#include "core/picture_names.h"

#include "core/path_helpers.h"
#include "core/text_helpers.h"

bool IsConvertedFormatName(const std::string& path) {
  const std::string lowered = LowerAscii(OpenedName(path));
  for (const char* tail : {".png", ".gif", ".webp"})
    if (lowered.ends_with(tail)) return true;
  return false;
}

bool IsImportedPictureName(const std::string& path) { return IsJpegName(path) || IsConvertedFormatName(path); }
