// The recovery's check of a whole settings file: whatever bytes it takes
// for the writer's own are what the writer writes of what the reader
// reads from them, so a torn or edited file is never taken back for a
// whole one. (The reader takes a name without the blanks around it, which
// only a rotation holding such a name has the writer write.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/platform/plain_text.h"
#include "core/rotation/rotation.h"
#include "core/settings/layout.h"
#include "core/settings/text.h"
#include "core/settings/whole_file.h"
#include "fuzz/must_hold.h"

namespace {

// The content with every name's blanks around it taken off, as the reader
// reads it.
std::string NamesTrimmed(const std::string& content) {
  std::string trimmed;
  for (size_t start = 0; start < content.size();) {
    const size_t end = content.find("\r\n", start);
    std::string line = content.substr(start, end - start);
    const size_t equals = line.find('=');
    if (line.compare(0, 4, NameKey) == 0 && equals != std::string::npos)
      line = line.substr(0, equals + 1) + text::TrimmedBlanks(line.substr(equals + 1));
    trimmed += line + LineEnd;
    start = end + 2;
  }
  return trimmed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  if (!SettingsWrittenWhole(content)) return 0;
  // The new file's content is whole too, and the writer never writes it
  // again as it stands (it has a line of its own, "SelDir=").
  if (content == DefaultSettingsContent()) return 0;
  const SettingsValues values = ReadSettingsText(content, [](const std::wstring&) { return std::string(); });
  MustHold(!values.rewrite, "a whole file needs no writing again");
  MustHold(WrittenSettings(RotationOf(values), values.count) == NamesTrimmed(content),
           "a whole file is what the writer writes of it");
  return 0;
}
