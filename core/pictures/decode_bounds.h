// The bounds every decode of a picture keeps, whatever its format.
#pragma once

#include <cstddef>

// At most this much memory for one decode, as for a JPEG picture: the
// library's own buffers, the picture held where the format needs it whole,
// and the decoded picture, counted also where its rows go straight to a
// file, so that a picture decodes or fails alike whoever receives it.
inline constexpr size_t MaxPictureDecodeMemory = 512u << 20;

// The longest side of a picture: the JPEG decoder's (JPEG_MAX_DIMENSION),
// and every other format's too.
inline constexpr int MaxPictureSide = 65500;
