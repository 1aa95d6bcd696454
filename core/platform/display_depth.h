// The screen's depth as the display driver gives it.
#pragma once

// Bits per pixel times colour planes of the screen, by an information
// context of the display: the driver's answer, without a device context of
// the desktop to make. 0 where none can be made.
int InformationContextBitsPerPixel();
