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
