#include "core/settings/store.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/file_reading.h"
#include "core/platform/file_replace.h"
#include "core/platform/program_files.h"
#include "core/rotation/missing_files.h"
#include "core/wallpaper/placement.h"
#include "core/settings/format.h"
#include "core/settings/layout.h"
#include "core/settings/recovery.h"
#include "core/settings/text.h"
#include "core/platform/plain_text.h"
#include "core/wallpaper/install.h"

namespace {

// The text in the ANSI code page exactly; nothing when a character of it
// has no place there (a best fit, "cafe" for "café", would name another
// file).
std::optional<std::string> ExactAnsi(const std::wstring& text) {
  if (text.empty()) return std::string();
  // UTF-8 as the ANSI code page takes no flags and holds every text.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  const int length = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, utf8 ? nullptr : &defaulted);
  if (bytes <= 0 || defaulted) return std::nullopt;
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, flags, text.data(), length, ansi.data(), bytes, nullptr, nullptr);
  return ansi;
}

// A text of a file saved in UTF-16 in the ANSI code page, where the list
// and the ANSI file calls take it. A path the code page cannot spell is
// taken by its short name, where the disk gives it one, so that the entry
// still names its picture; otherwise the system's nearest spelling, which
// the missing picture sweep then reports.
std::string AnsiPathOf(const std::wstring& text) {
  if (std::optional<std::string> ansi = ExactAnsi(text)) return *ansi;
  wchar_t alias[MAX_PATH];
  const DWORD got = GetShortPathNameW(text.c_str(), alias, MAX_PATH);
  if (got > 0 && got < MAX_PATH)
    if (std::optional<std::string> ansi = ExactAnsi(alias)) return *ansi;
  const int length = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string nearest(static_cast<size_t>(std::max(bytes, 0)), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), length, nearest.data(), bytes, nullptr, nullptr);
  return nearest;
}

}  // namespace

StoredSettings ReadSettingsFile(const std::string& path) {
  const SettingsValues values = ReadSettingsText(
      WhileDoing(FailureActivity::ReadingList, [&] { return file::ReadWhole(path, MaxSettingsBytes + 1); }), AnsiPathOf);
  StoredSettings stored;
  stored.rotation = RotationOf(values);
  stored.count = values.count;
  stored.rewrite = values.rewrite;
  return stored;
}

bool WriteSettingsFile(const std::string& path, const Rotation& rotation, int count) {
  const std::string text = WrittenSettings(rotation, count);
  const bool copyKept = KeepDamagedSettingsCopy(path);
  file::ReplaceContent(path, text);
  return copyKept;
}

bool ReadSettingsAsSaved(RotationSession& session) {
  StoredSettings stored = ReadSettingsFile(session.settingsPath);
  session.rotation = std::move(stored.rotation);
  session.statedCount = stored.count;
  session.lastChangeMade = session.rotation.lastChangeDay;
  session.lastChangeMinuteMade = session.rotation.lastChangeMinute;
  return !stored.rewrite;
}

namespace {

// The whole file from the session, its failure named as the save's. True
// when a new damaged copy was kept.
bool SaveReportingCopy(RotationSession& session) {
  return WhileDoing(FailureActivity::SavingList, [&] {
    // The count written is the count of entries written: a negative one as
    // held, never more than the list holds.
    const bool copyKept =
        WriteSettingsFile(session.settingsPath, session.rotation, std::min(session.statedCount, MaxPictures));
    session.modified = false;
    return copyKept;
  });
}

LoadRecovery LoadAndSweep(RotationSession& session, const MissingPicturesQuestion& askToRemove,
                          const ShownList& shown) {
  LoadRecovery recovery;
  session.changeDue = false;
  session.settingsPath = SettingsFilePath();
  const TemporaryFileRecovery temporary = RecoverSettingsFile(session.settingsPath);
  recovery.takenBack = temporary.takenBack;
  recovery.damagedCopyKept = temporary.damagedCopyKept;
  TidyWallpaperFile();
  // A file that exists but fails the date test (written before 1980) is
  // still the user's list: read it, never replace it. A missing one is
  // made only while it is still missing: another run may just now put its
  // own save in place. Nor is anything made where a folder has the name:
  // its read fails as it must, and a copy beside it stays untouched. A
  // whole copy beside a missing file has become the file by now, or the
  // recovery has ended the run.
  if (GetFileAttributesA(session.settingsPath.c_str()) == INVALID_FILE_ATTRIBUTES)
    file::CreateWithContent(session.settingsPath, DefaultSettingsContent());

  // A file grown past what the reader takes (damage, an editor) would
  // cost every start its reading and never be saved while its list reads
  // as empty; one an editor saved in another encoding or with other line
  // ends would meet the same conversion at every start. Either is kept
  // whole as a damaged copy and written again from what was read, now.
  if (!ReadSettingsAsSaved(session) && SaveReportingCopy(session)) recovery.damagedCopyKept = true;
  if (shown.listed) {
    std::vector<std::string> names;
    for (const Picture& picture : session.rotation.pictures) names.push_back(picture.path);
    shown.listed(names);
  }
  if (session.statedCount > 0) {
    recovery.picturesTakenOff = CheckMissingFiles(session, askToRemove);
    if (shown.unlisted && !recovery.picturesTakenOff.empty()) shown.unlisted(recovery.picturesTakenOff);
  }
  return recovery;
}

}  // namespace

// A failure names what the program was doing in its report: the list's
// read or its save, apart from a picture's or the wallpaper file's.
LoadRecovery LoadSettings(RotationSession& session, const MissingPicturesQuestion& askToRemove,
                          const ShownList& shown) {
  return WhileDoing(FailureActivity::ReadingList, [&] { return LoadAndSweep(session, askToRemove, shown); });
}

void SaveSettings(RotationSession& session) { SaveReportingCopy(session); }
