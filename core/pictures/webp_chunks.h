// The chunks of a WebP file that its first picture is decoded from. A file
// may carry a colour profile, Exif and XMP data and chunks of no known
// kind of any length, which the program does not use, and the frames of an
// animation after its first; reading only the rest keeps the decode's
// memory to what the picture itself needs.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/pictures/picture_source.h"

struct WebpParts {
  // The kept chunks, each its place in the file and its length with its
  // header and its padding.
  std::vector<std::pair<uint64_t, uint64_t>> chunks;
  // The length of the file they make: the container's header and the
  // chunks.
  uint64_t bytes = 0;
  // False for a file whose container cannot be walked (no RIFF and WebP
  // signature, a chunk that runs past the end): it is read as it is, for
  // libwebp to judge.
  bool walked = false;
};

// Walks the chunks' headers from the file's start, reading nothing else.
// The file position is left anywhere.
WebpParts WebpPictureParts(PictureSource& file, uint64_t fileBytes);

// The file made of the kept chunks, read from the file: its container's
// length and, in the extended header, the flags of the chunks left out set
// as they now stand. A file that was not walked is read whole.
std::vector<uint8_t> ReadWebpParts(PictureSource& file, const WebpParts& parts, uint64_t fileBytes);
