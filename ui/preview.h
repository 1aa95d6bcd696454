// The only routine that puts a picture on the screen: into the main
// window's preview box, or full screen into the viewer, which it shows.
#pragma once

#include <string>

// Renders path when the cached rendering is not for this path and mode,
// then draws. An empty path in preview mode wipes the box grey.
void ShowPicture(const std::string& path, bool fullScreen);
