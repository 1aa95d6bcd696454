// UTF-8, the form the settings file keeps the texts in that the system's
// code page may not spell.
#pragma once

#include <optional>
#include <string>

namespace text {

// The text in UTF-8.
std::string Utf8Of(const std::wstring& text);

// The bytes as UTF-8 in UTF-16; nothing when they are not UTF-8.
std::optional<std::wstring> TextOfUtf8(const char* bytes, size_t size);
inline std::optional<std::wstring> TextOfUtf8(const std::string& bytes) {
  return TextOfUtf8(bytes.data(), bytes.size());
}

}  // namespace text
