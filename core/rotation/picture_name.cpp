#include "core/rotation/picture_name.h"

#include "core/platform/display_text.h"
#include "core/platform/file_identity.h"
#include "core/platform/long_path.h"
#include "core/platform/path_names.h"
#include "core/platform/plain_text.h"

std::wstring PictureName(const Picture& picture) {
  const std::wstring path = PathText(picture.path);
  // A device is never opened, whatever name the file gives.
  if (picture.fullName.empty() || path::IsDeviceName(picture.path) || path::IsDeviceName(text::AsciiShadow(picture.fullName)))
    return path;
  return file::NameTheSameFile(path::LongForm(picture.fullName), path::LongForm(path)) ? picture.fullName : path;
}
