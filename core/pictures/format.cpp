#include "core/pictures/format.h"

#include <cstring>

namespace {

bool StartsWith(const uint8_t* bytes, size_t count, const char* signature, size_t length, size_t at = 0) {
  return count >= at + length && std::memcmp(bytes + at, signature, length) == 0;
}

}  // namespace

PictureFormat PictureFormatOf(const uint8_t* bytes, size_t count) {
  // A JPEG stream begins with its start-of-image marker, and a marker
  // follows it at once.
  if (StartsWith(bytes, count, "\xFF\xD8\xFF", 3)) return PictureFormat::Jpeg;
  if (StartsWith(bytes, count, "\x89PNG\r\n\x1A\n", 8)) return PictureFormat::Png;
  if (StartsWith(bytes, count, "GIF87a", 6) || StartsWith(bytes, count, "GIF89a", 6)) return PictureFormat::Gif;
  // A RIFF container (its length between the two words) of WebP's kind.
  if (StartsWith(bytes, count, "RIFF", 4) && StartsWith(bytes, count, "WEBP", 4, 8)) return PictureFormat::Webp;
  // A Windows bitmap names itself "BM"; its header follows, at least the
  // 14 bytes of the file header.
  if (StartsWith(bytes, count, "BM", 2) && count >= 14) return PictureFormat::Bmp;
  return PictureFormat::Unknown;
}

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Webp: return "WebP";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Unknown: break;
  }
  return "";
}
