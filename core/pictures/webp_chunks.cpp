#include "core/pictures/webp_chunks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/pictures/decoding.h"

namespace {

constexpr uint64_t ContainerHeaderBytes = 12, ChunkHeaderBytes = 8;

uint32_t Little32(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void Seek(PictureSource& file, uint64_t offset) {
  file.Rewind();
  if (!file.Skip(offset)) file.ThrowReadFailure();
}

// Exactly count bytes at the file's position; false where the file ends
// first.
bool ReadExactly(PictureSource& file, uint8_t* into, uint64_t count) {
  while (count > 0) {
    const long got = file.Read(into, static_cast<size_t>(std::min<uint64_t>(count, 1u << 20)));
    if (got < 0) file.ThrowReadFailure();
    if (got == 0) return false;
    into += got;
    count -= static_cast<uint64_t>(got);
  }
  return true;
}

bool TagIs(const uint8_t* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

// The chunks a picture is decoded from: the extended header, the
// animation's header and its first frame, the alpha plane and the two
// kinds of bitstream.
bool Needed(const uint8_t* tag, bool& frameKept) {
  if (TagIs(tag, "ANMF")) return !std::exchange(frameKept, true);
  for (const char* name : {"VP8X", "ANIM", "ALPH", "VP8 ", "VP8L"})
    if (TagIs(tag, name)) return true;
  return false;
}

// The extended header's flags of the chunks that are left out: the colour
// profile, Exif and XMP data.
constexpr uint8_t MetadataFlags = 0x20 | 0x08 | 0x04;

}  // namespace

WebpParts WebpPictureParts(PictureSource& file, uint64_t fileBytes) {
  WebpParts whole;
  whole.bytes = fileBytes;
  uint8_t header[ContainerHeaderBytes];
  Seek(file, 0);
  if (!ReadExactly(file, header, sizeof header) || !TagIs(header, "RIFF") || !TagIs(header + 8, "WEBP")) return whole;
  // The container's own length bounds its chunks; what follows it is not
  // the picture's.
  const uint64_t end = std::min<uint64_t>(fileBytes, uint64_t{8} + Little32(header + 4));
  WebpParts parts;
  parts.walked = true;
  parts.bytes = ContainerHeaderBytes;
  bool frameKept = false;
  for (uint64_t at = ContainerHeaderBytes; at < end;) {
    uint8_t chunk[ChunkHeaderBytes];
    if (end - at < ChunkHeaderBytes || !ReadExactly(file, chunk, sizeof chunk)) return whole;
    const uint64_t size = Little32(chunk + 4), length = ChunkHeaderBytes + size + (size & 1);
    if (length > end - at) {
      // The last chunk may lack its padding byte.
      if (ChunkHeaderBytes + size != end - at) return whole;
    }
    const uint64_t taken = std::min(length, end - at);
    if (Needed(chunk, frameKept)) {
      parts.chunks.push_back({at, taken});
      parts.bytes += taken;
    }
    at += taken;
    Seek(file, at);
  }
  return parts;
}

std::vector<uint8_t> ReadWebpParts(PictureSource& file, const WebpParts& parts, uint64_t fileBytes) {
  std::vector<uint8_t> bytes(static_cast<size_t>(parts.walked ? parts.bytes : fileBytes));
  Seek(file, 0);
  if (!parts.walked) {
    if (!ReadExactly(file, bytes.data(), bytes.size())) ThrowPictureError(PictureFormat::Webp, "the file ends early");
    return bytes;
  }
  if (!ReadExactly(file, bytes.data(), ContainerHeaderBytes))
    ThrowPictureError(PictureFormat::Webp, "the file ends early");
  const uint32_t riffSize = static_cast<uint32_t>(parts.bytes - 8);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  uint64_t at = ContainerHeaderBytes;
  for (const auto& [offset, length] : parts.chunks) {
    Seek(file, offset);
    if (!ReadExactly(file, bytes.data() + at, length)) ThrowPictureError(PictureFormat::Webp, "the file ends early");
    if (TagIs(bytes.data() + at, "VP8X") && length > ChunkHeaderBytes) bytes[at + ChunkHeaderBytes] &= ~MetadataFlags;
    at += length;
  }
  return bytes;
}
