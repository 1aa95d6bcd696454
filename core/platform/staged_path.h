// The temporary file beside a file that a whole write stages the new
// content in before it takes the file's place.
#pragma once

#include <string>

// "<path>.tmp"; where that passes the 259 characters the ANSI file calls
// take while the path itself fits (a program folder of 243 characters and
// more), the path with its extension replaced: "Wallpaper.bmp" stages in
// "Wallpaper.tmp", a name no longer than its own. A path that does not fit
// keeps "<path>.tmp", which cannot be made either.
std::string StagedPathFor(const std::string& path);
