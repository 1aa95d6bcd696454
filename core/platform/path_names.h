// What a path's name says, judged from its text alone: a JPEG name, the
// name the system opens, a device. Paths are Windows paths in the ANSI code
// page with the backslash as separator.
#pragma once

#include <string>

namespace path {

// The path, its A to Z lowered, ends in "jpg" (no dot is looked for:
// "xjpg" is a JPEG name), or in ".jpeg", ".jpe" or ".jfif"; judged by the
// name the system opens ("ok.jpg." is a JPEG name).
bool IsJpegName(const std::string& path);

// The path as the system opens it: the dots and blanks that end it are
// dropped.
std::string OpenedName(const std::string& path);

// The path names a device, not a file: its last part is CON, PRN, AUX,
// NUL, COM1 to COM9 or LPT1 to LPT9, in any case, with or without an
// extension or a colon, blanks before them dropped as the system drops
// them ("nul .bmp"), in any folder; or it is a path of the device
// namespace (\\.\ or \\?\ followed by no drive and no UNC share), such as
// \\.\PhysicalDrive0. Opening one reads a port, a printer or a disk, and
// may wait for ever: such a path is never opened as a picture.
bool IsDeviceName(const std::string& path);

}  // namespace path
