// Why the next picture asked for (the -next command) left the wallpaper as
// it was, so that the user learns what to do instead of seeing nothing.
#pragma once

#include <functional>

#include "core/rotation/session.h"

enum class NothingShown {
  // The list holds no picture (also once the user has taken the last ones
  // off it).
  EmptyList,
  // Every picture of the list was tried and none could be shown.
  NoPictureShowable,
};

// Called when the next picture asked for showed nothing.
using NothingShownReport = std::function<void(NothingShown)>;

// Why, from the session after its choice showed nothing.
NothingShown WhyNothingShown(const RotationSession& session);
