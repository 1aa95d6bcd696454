#include "core/picture_removal.h"

#include "core/rotation_state.h"

void RemovePictureAt(size_t position) {
  std::vector<Picture>& pictures = State.rotation.pictures;
  if (position >= pictures.size()) return;
  pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(position));
  --State.statedCount;
  State.modified = true;
}
