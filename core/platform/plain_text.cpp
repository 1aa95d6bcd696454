#include "core/platform/plain_text.h"

#include <cstdint>

namespace text {

namespace {
char LowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
}  // namespace

std::string LowerAscii(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered) c = LowerAsciiChar(c);
  return lowered;
}

bool SameLowerAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // From the end: paths of one list share long folder prefixes and differ
  // in their names.
  for (size_t i = a.size(); i > 0; --i)
    if (LowerAsciiChar(a[i - 1]) != LowerAsciiChar(b[i - 1])) return false;
  return true;
}

int LastPos(const std::string& text, char c) {
  for (size_t i = text.size(); i > 0; --i)
    if (text[i - 1] == c) return static_cast<int>(i);
  return 0;
}

std::string IntToText(int n) {
  std::string text;
  do {
    int digit = n % 10;  // truncating: the remainder has the sign of n
    n /= 10;
    text.insert(text.begin(), static_cast<char>('0' + digit));
  } while (n != 0);
  return text;
}

int TextToInt(const std::string& text) {
  uint32_t value = 0;
  for (unsigned char c : text) value = value * 10u + static_cast<uint32_t>(static_cast<int>(c) - 48);
  return static_cast<int>(value);
}

std::string TrimmedBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string AsciiShadow(const std::wstring& text) {
  std::string shadow;
  for (wchar_t c : text) shadow += c < 0x80 ? static_cast<char>(c) : '?';
  return shadow;
}

}  // namespace text
