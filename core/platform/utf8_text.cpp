#include "core/platform/utf8_text.h"

#include <cstdint>

namespace text {

// A lone half of a surrogate pair is written as U+FFFD, as the system's
// conversion writes it.
std::string Utf8Of(const std::wstring& text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = static_cast<uint16_t>(text[i]);
    if (code >= 0xd800 && code < 0xdc00 && i + 1 < text.size() && static_cast<uint16_t>(text[i + 1]) >= 0xdc00 &&
        static_cast<uint16_t>(text[i + 1]) < 0xe000) {
      code = 0x10000 + ((code - 0xd800) << 10) + (static_cast<uint16_t>(text[i + 1]) - 0xdc00);
      ++i;
    } else if (code >= 0xd800 && code < 0xe000) {
      code = 0xfffd;
    }
    if (code < 0x80) {
      utf8.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      utf8.push_back(static_cast<char>(0xc0 | code >> 6));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
      utf8.push_back(static_cast<char>(0xe0 | code >> 12));
      utf8.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3f)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    } else {
      utf8.push_back(static_cast<char>(0xf0 | code >> 18));
      utf8.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3f)));
      utf8.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3f)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3f)));
    }
  }
  return utf8;
}

// As the system's conversion takes UTF-8 when it refuses invalid
// characters: nothing for a byte that starts no sequence, a sequence cut
// short, longer than its character needs, or of a surrogate or a code
// point past U+10FFFF; a character past U+FFFF as its two halves.
std::optional<std::wstring> TextOfUtf8(const char* bytes, size_t size) {
  std::wstring text;
  text.reserve(size);
  for (size_t i = 0; i < size;) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3
                                                                           : lead >= 0xf0 && lead < 0xf5 ? 4 : 0;
    if (length == 0 || size - i < length) return std::nullopt;
    uint32_t code = length == 1 ? lead : lead & (0xff >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xc0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3f);
    }
    const uint32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code < 0xe000)) return std::nullopt;
    if (code < 0x10000) {
      text.push_back(static_cast<wchar_t>(code));
    } else {
      text.push_back(static_cast<wchar_t>(0xd800 + ((code - 0x10000) >> 10)));
      text.push_back(static_cast<wchar_t>(0xdc00 + ((code - 0x10000) & 0x3ff)));
    }
    i += length;
  }
  return text;
}

}  // namespace text
