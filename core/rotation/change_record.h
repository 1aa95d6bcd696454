// What a change records of the pictures it tried, for the single picture
// and for a picture on each monitor alike: the flags as they were, the
// pictures that failed on their own account, and what becomes of both
// when a picture leaves the list or no change is made.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/rotation/rotation.h"
#include "core/rotation/session.h"

// The positions a change has tried, counted from 0, MaxPictures of them:
// a picture that failed is not tried again in the same change, even after
// a new cycle has cleared its flag.
using Tried = std::vector<bool>;

// Position by position: the flag each picture had before the change, and
// whether it failed on its own account (it cannot be shown, and the user
// was told so). A change that installs nothing gives every other picture
// its flag back.
struct Outcomes {
  std::vector<bool> shownBefore;
  std::vector<bool> ownFailure;
};

Outcomes OutcomesBefore(const Rotation& rotation);

// Some picture failed on its own account: the file is written for it even
// when no change was made.
bool SomeOwnFailure(const Outcomes& outcomes);

// The picture that failed at position leaves the list: the positions after
// it move up a place, with what the change has tried and recorded of them.
void RemoveTried(RotationSession& session, Tried& tried, Outcomes& outcomes, size_t position);

// The picture a question named, found by its path: at the position it was
// tried at, unless the list has moved it since (then its first place).
size_t PositionNamed(const std::vector<Picture>& pictures, size_t tried, const std::string& path);

// Nothing became the wallpaper, for a failure that was not the pictures'
// own: no change is recorded. The flags and the day and minute of the last
// change are as they were, but for the pictures that cannot be shown, which stay
// marked (or off the list, as the user answered), so that the next run
// does not ask about them first again.
void RecordNoChange(RotationSession& session, const Outcomes& outcomes);
