// The settings file's text as the program writes it, built by the tests
// themselves line by line: the one builder every test of a written or a
// read file takes its expected text from.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct SettingsContent {
  int frequence = 1;
  int lastChange = 0;
  std::vector<std::string> names = {};
  // One character per name: '1' shown in this cycle, '0' not.
  std::string shown = {};
  // The Count line, where it is not the number of names: a count the
  // program holds as it read it (a negative one lists no names).
  std::optional<int> count = std::nullopt;
};

// "[MV]", the three values, "[Names]", the NameN lines, "[Were]", the WasN
// lines, every line ending in CR LF.
std::string SettingsText(const SettingsContent& settings);

// What the program writes when it finds no settings file.
extern const char kDefaultSettingsText[];
