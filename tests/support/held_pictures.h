// A session's pictures as the settings file's reader leaves them: the
// stated count is their number.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/rotation/rotation.h"
#include "core/rotation/session.h"

inline void HoldPictures(RotationSession& session, std::vector<Picture> pictures) {
  session.statedCount = static_cast<int>(pictures.size());
  session.rotation.pictures = std::move(pictures);
}

inline void AddHeldPicture(RotationSession& session, const std::string& path, bool shown = false) {
  session.rotation.pictures.push_back({path, shown});
  session.statedCount = static_cast<int>(session.rotation.pictures.size());
}

// The session's paths, in order.
inline std::vector<std::string> HeldPaths(const RotationSession& session) {
  std::vector<std::string> paths;
  for (const Picture& picture : session.rotation.pictures) paths.push_back(picture.path);
  return paths;
}
