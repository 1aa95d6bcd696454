// The name a picture is shown by, in the list, the path edit, the boxes
// and the preview.
#pragma once

#include <string>

#include "core/rotation/rotation.h"

// The name as the user wrote it, where the list holds the picture by its
// short name and both names still name the same file; otherwise the path
// as the list holds it (a file renamed or gone, a short name that now
// names another file).
std::wstring PictureName(const Picture& picture);
