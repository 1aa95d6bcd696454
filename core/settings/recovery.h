// What keeps "MV.ini" from being lost: telling the writer's own files from
// damaged and torn ones, recovering from the temporary file a save left
// behind, and keeping a damaged file's copy before it is written over.
#pragma once

#include <string>

#include "core/settings/whole_file.h"

// Of the settings file at file: at start, a "MV.ini.tmp" left by a save that did not complete (a kill, a
// full disk) is looked at. It becomes the file only when it is whole and
// the file is missing, empty or exactly a beginning of it: what a torn
// write leaves. Otherwise the file is the user's and wins, and the
// temporary file is kept as a damaged copy before it goes. With a folder in
// the file's place it stays as it is, and so does another process's save
// in progress (which holds it open). Beside a missing file, a copy that
// cannot be read (another program holds it, after a short wait) is a file
// failure: nothing is made in the list's place.
struct TemporaryFileRecovery {
  // The file's content was taken back from the temporary file.
  bool takenBack = false;
  // The temporary file's content was kept as a new damaged copy.
  bool damagedCopyKept = false;
};
TemporaryFileRecovery RecoverSettingsFile(const std::string& file);

// Before the settings file at file, where it is not as the writer leaves
// it, is written over, its content is kept whole beside it
// ("MV.ini.damaged", then "MV.ini.damaged2" and on), so the list the
// reader could not take is never lost. A copy is
// made once: one with the same content already there is enough. The newest
// ten copies stay; older ones go. A copy that cannot be made is a file
// failure, and the file stays as it is. True when a new copy was made.
bool KeepDamagedSettingsCopy(const std::string& file);
