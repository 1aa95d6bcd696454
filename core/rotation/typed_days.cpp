#include "core/rotation/typed_days.h"

#include "core/platform/plain_text.h"

std::optional<int> TypedDays(const std::string& text) {
  const std::string days = text::TrimmedBlanks(text);
  if (days.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return text::TextToInt(days.substr(0, 9));
}
