// What keeps "MV.ini" from being lost: telling the writer's own files from
// damaged and torn ones, recovering from the temporary file a save left
// behind, and keeping a damaged file's copy before it is written over.
#pragma once

#include <string>

// The content is exactly what the writer leaves: "[MV]", the three keys
// with plain decimal numbers, a count up to 1024 (a negative one with no
// entries, as the writer writes it), "[Names]" and "[Were]"
// at their lines, the numbered entries between, CR LF after every line
// (or the default content of a new file).
bool SettingsWrittenWhole(const std::string& content);

// The content ends before its own lines say it should: empty, its last
// line without its line end, the head incomplete, or fewer lines than its
// count asks for.
bool SettingsCutShort(const std::string& content);

// At start: a whole "MV.ini.tmp" beside a settings file that is missing or
// cut short is the last save, stopped before it was complete (a kill, a
// full disk); it becomes the file. Any other one is stale and goes, unless
// it is another process's save in progress (which holds it open).
void RecoverSettingsFile();

// Before a file that is not as the writer leaves it is written over, its
// content is kept beside it ("MV.ini.damaged", then "MV.ini.damaged2" and
// on), so the list the reader could not take is never lost. A copy is made
// once: one with the same content already there is enough, and no earlier
// copy is overwritten. A copy that cannot be made is a file failure, and
// the file stays as it is.
void KeepDamagedSettingsCopy();
