#include "core/rotation/picture_removal.h"

#include "core/rotation/session.h"

void RemovePictureAt(RotationSession& session, size_t position) {
  std::vector<Picture>& pictures = session.rotation.pictures;
  if (position >= pictures.size()) return;
  pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(position));
  --session.statedCount;
  session.modified = true;
}
