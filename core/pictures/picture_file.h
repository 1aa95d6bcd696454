// A picture's file as its decoder reads it.
#pragma once

#include <memory>
#include <string>

#include "core/pictures/picture_source.h"

// Opens a picture file for reading, shared with other readers only.
// "Cannot open file %s" (EFOpenError), a picture that cannot be opened.
// A failed read is the system's message, as the picture's own.
std::unique_ptr<PictureSource> OpenPictureFile(const std::string& path);
