#include "core/settings_file.h"

#include <algorithm>
#include <cstdint>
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

// The file's lines; lines past the end read as empty, so a short file is
// no failure.
class Lines {
 public:
  explicit Lines(const std::string& content) : lines_(SettingsLines(content)) {}
  // Line n, counted from 1.
  const std::string& operator[](int64_t n) const {
    static const std::string none;
    return n >= 1 && n <= static_cast<int64_t>(lines_.size()) ? lines_[static_cast<size_t>(n - 1)] : none;
  }

 private:
  std::vector<std::string> lines_;
};

// The text of a line from 1-based position p to its end.
std::string From(const std::string& line, size_t p) { return line.size() >= p ? line.substr(p - 1) : std::string(); }

}  // namespace

void ReadSettingsAsSaved(bool fillList) {
  const int before = std::min(State.Count, MaxPictures);
  State.NamesFollowList = false;
  const Lines lines(ReadWholeFile(State.IniPath));
  // A number's text without the blanks around it that an editor may leave.
  State.Frequence = TextToInt(TrimmedBlanks(From(lines[2], 11)));
  State.Count = TextToInt(TrimmedBlanks(From(lines[3], 7)));
  State.LastChange = TextToInt(TrimmedBlanks(From(lines[4], 12)));

  // A file that states more than the 1024 entries the list can hold is cut
  // to its first 1024; its flags still stand after all its name lines.
  const int64_t stated = State.Count;
  if (State.Count > MaxPictures) State.Count = MaxPictures;
  const int64_t firstName = 6, firstFlag = 6 + std::max<int64_t>(stated, 0) + 1;
  // The list box is drawn once, when all its rows are in.
  if (fillList) ListSetRedraw(false);
  for (int i = 1; i <= State.Count; ++i) {
    const size_t k = IntToText(i).size();
    State.Names[i] = From(lines[firstName + i - 1], k + 6);
    if (fillList && !State.Names[i].empty()) ListAddString(State.Names[i]);  // sorted by the list box
  }
  if (fillList) ListSetRedraw(true);
  for (int i = 1; i <= State.Count; ++i) {
    const size_t k = IntToText(i).size();
    const std::string& line = lines[firstFlag + i - 1];
    State.Were[i] = line.size() >= k + 5 && line[k + 4] == '1';
  }
  for (int i = std::max(State.Count, 0) + 1; i <= before; ++i) {
    State.Names[i].clear();
    State.Were[i] = false;
  }
}

void LoadSettings() {
  State.ChangeDue = false;
  State.IniPath = SettingsFilePath();
  RecoverSettingsFile();
  TidyWallpaperFile();
  // A file that exists but fails the date test (written before 1980) is
  // still the user's list: read it, never replace it. A missing one is
  // made only while it is still missing: another run may just now put its
  // own save in place.
  if (!FileUsable(State.IniPath) && !FileExists(State.IniPath))
    CreateFileWithContent(State.IniPath, DefaultSettingsContent);

  ReadSettingsAsSaved(true);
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
