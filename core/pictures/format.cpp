#include "core/pictures/format.h"

#include <algorithm>
#include <cstring>

namespace {

bool StartsWith(const uint8_t* bytes, size_t count, const char* signature, size_t length, size_t at = 0) {
  return count >= at + length && std::memcmp(bytes + at, signature, length) == 0;
}

uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// An ISO base media file (HEIF, AVIF, Canon's CR3) names its kind in its
// first box, the file type: a major brand, a version, and the brands it
// is also compatible with. AVIF is HEIF's container with AV1 pictures; a
// file that names AVIF among its brands is one, whichever its major brand.
PictureFormat MediaFileFormatOf(const uint8_t* bytes, size_t count) {
  if (!StartsWith(bytes, count, "ftyp", 4, 4) || count < 12) return PictureFormat::Unknown;
  const size_t box = std::min<size_t>(BigEndian32(bytes), count);
  auto brand = [&](size_t at, const char* name) { return at + 4 <= box && std::memcmp(bytes + at, name, 4) == 0; };
  bool avif = brand(8, "avif") || brand(8, "avis"), heif = false;
  for (const char* name : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "miaf"})
    heif = heif || brand(8, name);
  if (brand(8, "crx ")) return PictureFormat::CameraRaw;
  for (size_t at = 16; at + 4 <= box; at += 4) avif = avif || brand(at, "avif") || brand(at, "avis");
  if (avif) return PictureFormat::Avif;
  return heif ? PictureFormat::Heif : PictureFormat::Unknown;
}

// The formats the system's decoders show, by their signatures.
PictureFormat SystemFormatOf(const uint8_t* bytes, size_t count) {
  // Camera RAW files of several makers are TIFF files of their own kind:
  // Canon's CR2 marks itself after the TIFF header; Olympus and Panasonic
  // change TIFF's number; Fujifilm and Canon's older CRW have their own.
  if (StartsWith(bytes, count, "II*\0", 4) && StartsWith(bytes, count, "CR\x02", 3, 8)) return PictureFormat::CameraRaw;
  if (StartsWith(bytes, count, "IIRO", 4) || StartsWith(bytes, count, "IIRS", 4) || StartsWith(bytes, count, "MMOR", 4) ||
      StartsWith(bytes, count, "IIU\0", 4) || StartsWith(bytes, count, "FUJIFILMCCD-RAW", 15) ||
      StartsWith(bytes, count, "HEAPCCDR", 8, 6))
    return PictureFormat::CameraRaw;
  // TIFF, little- or big-endian, and BigTIFF.
  if (StartsWith(bytes, count, "II*\0", 4) || StartsWith(bytes, count, "MM\0*", 4) ||
      StartsWith(bytes, count, "II+\0", 4) || StartsWith(bytes, count, "MM\0+", 4))
    return PictureFormat::Tiff;
  // JPEG XR (HD Photo): TIFF's byte order mark, its own number.
  if (StartsWith(bytes, count, "II\xBC", 3)) return PictureFormat::JpegXr;
  // An icon file: two zero bytes, type 1, and at least one picture, the
  // first entry's reserved byte zero and its planes 0 or 1.
  if (StartsWith(bytes, count, "\0\0\1\0", 4) && count >= 22 && (bytes[4] | bytes[5]) != 0 && bytes[9] == 0 &&
      bytes[10] <= 1 && bytes[11] == 0)
    return PictureFormat::Ico;
  // JPEG XL: a bare code stream, or its container's signature box.
  if (StartsWith(bytes, count, "\xFF\x0A", 2) || StartsWith(bytes, count, "\0\0\0\x0CJXL \r\n\x87\n", 12))
    return PictureFormat::JpegXl;
  return MediaFileFormatOf(bytes, count);
}

}  // namespace

bool ShownBySystem(PictureFormat format) {
  switch (format) {
    case PictureFormat::Tiff:
    case PictureFormat::Ico:
    case PictureFormat::JpegXr:
    case PictureFormat::Heif:
    case PictureFormat::Avif:
    case PictureFormat::JpegXl:
    case PictureFormat::CameraRaw: return true;
    default: return false;
  }
}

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
  return SystemFormatOf(bytes, count);
}

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Webp: return "WebP";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Tiff: return "TIFF";
    case PictureFormat::Ico: return "ICO";
    case PictureFormat::JpegXr: return "JPEG XR";
    case PictureFormat::Heif: return "HEIF";
    case PictureFormat::Avif: return "AVIF";
    case PictureFormat::JpegXl: return "JPEG XL";
    case PictureFormat::CameraRaw: return "RAW";
    case PictureFormat::Unknown: break;
  }
  return "";
}
