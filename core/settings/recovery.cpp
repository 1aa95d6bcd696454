#include "core/settings/recovery.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/failure.h"
#include "core/platform/file_checks.h"
#include "core/platform/file_reading.h"
#include "core/platform/file_writing.h"
#include "core/settings/format.h"
#include "core/platform/plain_text.h"
#include "core/platform/staged_path.h"
#include "core/platform/win_handles.h"

namespace {

// The copies kept of damaged files: "MV.ini.damaged", then
// "MV.ini.damaged2" and on. Each is known by its name's number.
struct DamagedCopy {
  std::string path;
  uint64_t written;
  uint64_t size;
  int number;
};

constexpr int MaxDamagedCopies = 10;
// The highest number a copy's name is known by.
constexpr int MaxDamagedCopyNumber = 999999;

std::string DamagedCopyPath(const std::string& file, int number) {
  return file + ".damaged" + (number > 1 ? std::to_string(number) : std::string());
}

// The number of a copy's name, 0 when the name is none of ours.
int DamagedCopyNumber(const std::string& name, const std::string& base) {
  if (!text::SameLowerAscii(name.substr(0, std::min(name.size(), base.size())), base)) return 0;
  const std::string digits = name.substr(base.size());
  if (digits.empty()) return 1;
  if (digits.size() > 6 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int number = std::stoi(digits);
  return number >= 2 ? number : 0;
}

std::vector<DamagedCopy> DamagedCopies(const std::string& file) {
  std::vector<DamagedCopy> copies;
  const std::string base = file.substr(static_cast<size_t>(text::LastPos(file, '\\'))) + ".damaged";
  WIN32_FIND_DATAA found;
  FindHandle search(FindFirstFileA((file + ".damaged*").c_str(), &found));
  if (!search) return copies;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const int number = DamagedCopyNumber(found.cFileName, base);
    if (number == 0) continue;
    copies.push_back({DamagedCopyPath(file, number),
                      (uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime,
                      (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow, number});
  } while (FindNextFileA(search.Get(), &found));
  return copies;
}

// Keeps the file's content beside the settings file, once: a copy with
// the same content already there is enough. Only the newest copies stay,
// so damage that comes again and again never fills the folder or stops a
// save for want of a name. True when a new copy was made.
bool KeepDamagedCopy(const std::string& file, const std::string& source) {
  std::vector<DamagedCopy> copies = DamagedCopies(file);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(source.c_str(), GetFileExInfoStandard, &data)) ThrowLastFileError();
  const uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  for (const DamagedCopy& copy : copies)
    if (copy.size == size && file::SameContent(copy.path, source)) return false;
  // Oldest first; of copies made in the same moment (a FAT disk's clock
  // moves in steps of two seconds), the lower number, which the later copy
  // never has.
  std::sort(copies.begin(), copies.end(), [](const DamagedCopy& a, const DamagedCopy& b) {
    return a.written != b.written ? a.written < b.written : a.number < b.number;
  });
  int highest = 0;
  for (const DamagedCopy& copy : copies) highest = std::max(highest, copy.number);
  for (size_t i = 0; i + MaxDamagedCopies <= copies.size(); ++i) file::RemoveOwn(copies[i].path);
  // The new copy's number follows the highest held: a name an old copy
  // freed is not taken again, which would make the newest copy the first
  // to go. Only past the numbers a name can hold do they begin again. A
  // name that is taken (a folder, a copy another run has just made) is
  // passed over.
  for (int number = highest < MaxDamagedCopyNumber ? highest + 1 : 1;; ++number)
    if (GetFileAttributesA(DamagedCopyPath(file, number).c_str()) == INVALID_FILE_ATTRIBUTES &&
        file::CopyToNew(source, DamagedCopyPath(file, number)))
      return true;
}

}  // namespace

TemporaryFileRecovery RecoverSettingsFile(const std::string& file) {
  TemporaryFileRecovery done;
  const std::string temporary = StagedPathFor(file);
  if (!file::Exists(temporary)) return done;
  const DWORD attributes = GetFileAttributesA(file.c_str());
  // A folder (or anything else) in the file's place: nothing to recover
  // into, and the temporary file may be the only whole copy of the list.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return done;
  std::string current;
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // Held open by a writer: its save is under way, the copy may be its.
    const std::optional<std::string> read = file::TryReadWhole(file, MaxSettingsBytes + 1);
    if (!read) return done;
    current = *read;
  }
  // Beside a missing file the copy is all there is of the list: one that
  // cannot be read (held by another program) is a failure, and the start
  // makes no file in the list's place; a later start takes it back. One
  // that has gone meanwhile became the file in another run's swap. Beside
  // an existing file, a copy held open is another run's save under way.
  const std::optional<std::string> saved = attributes == INVALID_FILE_ATTRIBUTES
                                               ? file::ReadWholeIfPresent(temporary, MaxSettingsBytes + 1)
                                               : file::TryReadWhole(temporary, MaxSettingsBytes + 1);
  if (!saved) return done;
  // What a torn write leaves is a beginning of the save it was writing;
  // anything else in the file (a hand edit, an older save that lost its
  // last line end) is the user's, and a stale copy never replaces it.
  if (SettingsWrittenWhole(*saved) && saved->compare(0, current.size(), current) == 0) {
    // Written from its bytes, not renamed: the copy may carry attributes
    // another program gave it (read-only would stop every later save).
    if (current != *saved) file::WriteInPlace(file, *saved);
    done.takenBack = current != *saved;
    file::RemoveOwn(temporary);
    return done;
  }
  // A copy the file already holds, or an empty one, keeps nothing.
  if (!saved->empty() && !file::SameContent(temporary, file)) done.damagedCopyKept = KeepDamagedCopy(file, temporary);
  file::RemoveOwn(temporary);
  return done;
}

bool KeepDamagedSettingsCopy(const std::string& file) {
  if (!file::Exists(file)) return false;
  const std::string content = file::ReadWhole(file, MaxSettingsBytes + 1);
  if (content.empty() || SettingsWrittenWhole(content)) return false;
  return KeepDamagedCopy(file, file);
}
