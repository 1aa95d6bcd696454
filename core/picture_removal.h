// Taking one picture off the list, as the user asked after it could not be
// shown.
#pragma once

#include <cstddef>

// The picture at position (counted from 0) leaves the list: the pictures
// after it move up a place, each with its shown flag, and the list counts
// as changed. A position outside the list changes nothing.
void RemovePictureAt(size_t position);
