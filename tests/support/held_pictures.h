// The held rotation's pictures as the settings file's reader leaves them:
// the stated count is their number.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/rotation.h"
#include "core/rotation_state.h"

inline void HoldPictures(std::vector<Picture> pictures) {
  State.statedCount = static_cast<int>(pictures.size());
  State.rotation.pictures = std::move(pictures);
}

inline void AddHeldPicture(const std::string& path, bool shown = false) {
  State.rotation.pictures.push_back({path, shown});
  State.statedCount = static_cast<int>(State.rotation.pictures.size());
}

// The held pictures' paths, in order.
inline std::vector<std::string> HeldPaths() {
  std::vector<std::string> paths;
  for (const Picture& picture : State.rotation.pictures) paths.push_back(picture.path);
  return paths;
}
