#include "core/settings_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/display_text.h"
#include "core/file_helpers.h"
#include "core/missing_files.h"
#include "core/path_helpers.h"
#include "core/rotation_state.h"
#include "core/settings_format.h"
#include "core/settings_recovery.h"
#include "core/text_helpers.h"
#include "core/wallpaper.h"

namespace {

// The file's lines up to the read bound; lines past the end read as
// empty, so a short file is no failure.
class Lines {
 public:
  // content holds at most MaxSettingsBytes + 1 bytes of the file: one past
  // the bound tells a file that goes on beyond it.
  explicit Lines(std::string content) {
    whole_ = content.size() <= MaxSettingsBytes;
    if (!whole_) content.resize(MaxSettingsBytes);
    lines_ = SettingsLines(content, MaxSettingsLines + 1);
    if (lines_.size() > MaxSettingsLines) {
      whole_ = false;
      lines_.pop_back();
    }
  }
  // Nothing of the file lies beyond what was read.
  bool Whole() const { return whole_; }
  int64_t Size() const { return static_cast<int64_t>(lines_.size()); }
  // Line n, counted from 1.
  const std::string& operator[](int64_t n) const {
    static const std::string none;
    return n >= 1 && n <= static_cast<int64_t>(lines_.size()) ? lines_[static_cast<size_t>(n - 1)] : none;
  }

 private:
  std::vector<std::string> lines_;
  bool whole_ = true;
};

// The text of a line from 1-based position p to its end.
std::string From(const std::string& line, size_t p) { return line.size() >= p ? line.substr(p - 1) : std::string(); }

// An entry line, "NameN=" or "WasN=" (blanks allowed around the key and
// the equals sign, the key in any letter case): its position N and the
// trimmed text after the equals sign.
struct Entry {
  bool isName = false;
  int position = 0;
  std::string value;
};

std::optional<Entry> EntryOf(const std::string& line) {
  const std::string text = TrimmedBlanks(line);
  Entry entry;
  size_t at = 0;
  if (SameLowerAscii(text.substr(0, 4), "name")) {
    entry.isName = true;
    at = 4;
  } else if (SameLowerAscii(text.substr(0, 3), "was")) {
    at = 3;
  } else {
    return std::nullopt;
  }
  // The number as the writer writes it: no sign, no leading zero.
  const size_t digits = text.find_first_not_of("0123456789", at);
  if (digits == std::string::npos || digits == at || digits - at > 4 || text[at] == '0') return std::nullopt;
  entry.position = std::stoi(text.substr(at, digits - at));
  const size_t equals = text.find_first_not_of(" \t", digits);
  if (equals == std::string::npos || text[equals] != '=') return std::nullopt;
  entry.value = TrimmedBlanks(text.substr(equals + 1));
  return entry;
}

}  // namespace

bool ReadSettingsAsSaved(bool fillList) {
  const int before = std::min(State.Count, MaxPictures);
  State.NamesFollowList = false;
  const Lines lines(ReadWholeFile(State.IniPath, MaxSettingsBytes + 1));
  // A number's text without the blanks around it that an editor may leave.
  State.Frequence = TextToInt(TrimmedBlanks(From(lines[2], 11)));
  State.Count = TextToInt(TrimmedBlanks(From(lines[3], 7)));
  State.LastChange = TextToInt(TrimmedBlanks(From(lines[4], 12)));
  // A file that states more than the 1024 entries the list can hold is cut
  // to its first 1024.
  if (State.Count > MaxPictures) State.Count = MaxPictures;

  // The entries stand after the head, each at the position its key names,
  // as the writer numbers them: a line an editor added (a comment, a blank
  // line) moves none of them. The first line for a position counts; an
  // entry the file lacks is empty and unshown, and so is every place past
  // the count.
  for (int i = 1; i <= std::max(State.Count, before); ++i) {
    State.Names[i].clear();
    State.Were[i] = false;
  }
  bool named[MaxPictures + 1] = {}, flagged[MaxPictures + 1] = {};
  for (int64_t n = 5; n <= lines.Size(); ++n) {
    const std::optional<Entry> entry = EntryOf(lines[n]);
    if (!entry || entry->position > State.Count) continue;
    const int i = entry->position;
    if (entry->isName && !named[i]) {
      State.Names[i] = entry->value;
      named[i] = true;
    } else if (!entry->isName && !flagged[i]) {
      State.Were[i] = !entry->value.empty() && entry->value[0] == '1';
      flagged[i] = true;
    }
  }
  if (fillList) {
    // The list box is drawn once, when all its rows are in.
    ListSetRedraw(false);
    for (int i = 1; i <= State.Count; ++i)
      if (!State.Names[i].empty()) ListAddString(State.Names[i]);  // sorted by the list box
    ListSetRedraw(true);
  }
  return lines.Whole();
}

void LoadSettings() {
  State.ChangeDue = false;
  State.IniPath = SettingsFilePath();
  RecoverSettingsFile();
  TidyWallpaperFile();
  // A file that exists but fails the date test (written before 1980) is
  // still the user's list: read it, never replace it. A missing one is
  // made only while it is still missing: another run may just now put its
  // own save in place. Nor is anything made where a folder has the name:
  // its read fails as it must, and a copy beside it stays untouched. A
  // whole copy beside a missing file has become the file by now, or the
  // recovery has ended the run.
  if (GetFileAttributesA(State.IniPath.c_str()) == INVALID_FILE_ATTRIBUTES)
    CreateFileWithContent(State.IniPath, DefaultSettingsContent);

  // A file grown past what the reader takes (damage, an editor) would
  // cost every start its reading and never be saved while its list reads
  // as empty: it is kept whole as a damaged copy and written again from
  // what was read, now.
  if (!ReadSettingsAsSaved(true)) SaveSettings(nullptr, false);
  if (State.Count > 0) CheckMissingFiles();
}

void SaveSettings(HWND owner, bool ask) {
  if (ask) {
    if (!State.Modified) return;
    if (ShowBox(owner, "Были проведены изменения.\rСохранить ?", "WinMurivo", MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
  }
  const int count = std::min(State.Count, MaxPictures);
  std::string text;
  text += "[MV]\r\n";
  text += "Frequence=" + std::to_string(State.Frequence) + "\r\n";
  // The count written is the count of entries written: a negative one as
  // held, never more than the list holds.
  text += "Count=" + std::to_string(count) + "\r\n";
  text += "LastChange=" + std::to_string(State.LastChange) + "\r\n";
  text += "[Names]\r\n";
  for (int i = 1; i <= count; ++i) text += "Name" + std::to_string(i) + "=" + State.Names[i] + "\r\n";
  text += "[Were]\r\n";
  for (int i = 1; i <= count; ++i) text += "Was" + std::to_string(i) + "=" + (State.Were[i] ? "1" : "0") + "\r\n";
  KeepDamagedSettingsCopy();
  ReplaceFileContent(State.IniPath, text);
  State.Modified = false;
}
