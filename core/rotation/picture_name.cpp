#include "core/rotation/picture_name.h"

#include "core/platform/display_text.h"
#include "core/platform/file_helpers.h"
#include "core/platform/file_identity.h"
#include "core/platform/path_helpers.h"
#include "core/platform/plain_text.h"

std::wstring PictureName(const Picture& picture) {
  const std::wstring path = PathText(picture.path);
  // A device is never opened, whatever name the file gives.
  if (picture.fullName.empty() || IsDeviceName(picture.path) || IsDeviceName(AsciiShadow(picture.fullName)))
    return path;
  return NameTheSameFile(LongPathForm(picture.fullName), LongPathForm(path)) ? picture.fullName : path;
}
