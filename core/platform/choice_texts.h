// The texts of a choice among an enumeration's values: its label in the
// settings dialog's drop-down list and its value in the settings file,
// kept in a table indexed by the enumeration's value.
#pragma once

#include <cstddef>
#include <string>

#include "core/platform/plain_text.h"

struct ChoiceTexts {
  const char* label;
  const char* value;
};

// The texts of a choice; the first's for a value outside the table.
template <class Choice, size_t N>
const ChoiceTexts& TextsOfChoice(const ChoiceTexts (&texts)[N], Choice choice) {
  const size_t index = static_cast<size_t>(choice);
  return texts[index < N ? index : 0];
}

// The choice a value names, read as the settings file's values are
// (blanks around it and letter case do not count); the first for any
// other text.
template <class Choice, size_t N>
Choice ChoiceOfValue(const ChoiceTexts (&texts)[N], const std::string& value) {
  const std::string text = text::TrimmedBlanks(value);
  for (size_t i = 0; i < N; ++i)
    if (text::SameLowerAscii(text, texts[i].value)) return static_cast<Choice>(i);
  return static_cast<Choice>(0);
}
