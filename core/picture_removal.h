// Taking one picture off the list, as the user asked after it could not be
// shown.
#pragma once

// Names[position] leaves the list: the pictures after it move up a place,
// each with its shown flag, the place the list gave up holds nothing, and
// the list counts as changed. A position outside the list changes nothing.
void RemovePictureAt(int position);
