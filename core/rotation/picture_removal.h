// Taking one picture off the list, as the user asked after it could not be
// shown, from the session's rotation.
#pragma once

#include <cstddef>

#include "core/rotation/session.h"

// The picture at position (counted from 0) leaves the list: the pictures
// after it move up a place, each with its shown flag, and the list counts
// as changed. A position outside the list changes nothing.
void RemovePictureAt(RotationSession& session, size_t position);
