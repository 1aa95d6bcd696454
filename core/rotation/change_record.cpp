#include "core/rotation/change_record.h"

#include <algorithm>
#include <cstddef>

#include "core/rotation/picture_removal.h"

Outcomes OutcomesBefore(const Rotation& rotation) {
  Outcomes outcomes;
  for (const Picture& picture : rotation.pictures) outcomes.shownBefore.push_back(picture.shown);
  outcomes.ownFailure.assign(rotation.pictures.size(), false);
  return outcomes;
}

bool SomeOwnFailure(const Outcomes& outcomes) {
  return std::find(outcomes.ownFailure.begin(), outcomes.ownFailure.end(), true) != outcomes.ownFailure.end();
}

void RemoveTried(RotationSession& session, Tried& tried, Outcomes& outcomes, size_t position) {
  RemovePictureAt(session, position);
  tried.erase(tried.begin() + static_cast<std::ptrdiff_t>(position));
  tried.push_back(false);
  const auto at = static_cast<std::ptrdiff_t>(position);
  outcomes.shownBefore.erase(outcomes.shownBefore.begin() + at);
  outcomes.ownFailure.erase(outcomes.ownFailure.begin() + at);
}

size_t PositionNamed(const std::vector<Picture>& pictures, size_t tried, const std::string& path) {
  if (tried < pictures.size() && pictures[tried].path == path) return tried;
  for (size_t k = 0; k < pictures.size(); ++k)
    if (pictures[k].path == path) return k;
  return tried;
}

void RecordNoChange(RotationSession& session, const Outcomes& outcomes) {
  std::vector<Picture>& pictures = session.rotation.pictures;
  for (size_t k = 0; k < pictures.size() && k < outcomes.shownBefore.size(); ++k)
    pictures[k].shown = outcomes.ownFailure[k] || outcomes.shownBefore[k];
  session.rotation.lastChangeDay = session.lastChangeMade;
  session.rotation.lastChangeMinute = session.lastChangeMinuteMade;
}
