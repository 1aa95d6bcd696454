#include "core/rotation/nothing_shown.h"

NothingShown WhyNothingShown(const RotationSession& session) {
  for (const Picture& picture : session.rotation.pictures)
    if (!picture.path.empty()) return NothingShown::NoPictureShowable;
  return NothingShown::EmptyList;
}
