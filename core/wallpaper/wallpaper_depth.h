// The screen depth a wallpaper file is made for.
#pragma once

// The bits per pixel a JPEG picture's wallpaper file is made for. From
// Windows 8 (6.2) on, the desktop is always composed in true colour (a
// program run in a reduced colour mode is only told fewer bits, and the
// wallpaper is shown by the desktop, not by the program): 32, without
// asking the screen, which would load the display driver into the run.
// Before it, the screen's own depth (ScreenBitsPerPixel): a palette
// screen's file gets the quantiser's palette.
int WallpaperScreenDepth();
