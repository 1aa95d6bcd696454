// Where the preview box stands in the main window's client area. It is no
// control: the preview draws it, and the hints find it, by this rectangle.
#pragma once

#include <windows.h>

// The frame, its right and bottom edges exclusive, so that its one-pixel
// border runs just around the picture.
inline constexpr RECT PreviewFrame = {325, 188, 527, 340};

// The picture inside the frame's border: 200 by 150 pixels.
inline constexpr RECT PreviewPicture = {PreviewFrame.left + 1, PreviewFrame.top + 1, PreviewFrame.right - 1,
                                        PreviewFrame.bottom - 1};
