// "MV.ini" in the program's folder: the interval, the last change, the
// picture list and the shown flags, read by their keys.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/rotation/missing_files.h"
#include "core/rotation/rotation.h"
#include "core/rotation/session.h"

// Where a run shows the list it loads. `listed` has the names read
// (the rotation's paths) once all are read, before the sweep asks anything;
// `unlisted` the names the sweep then takes off, in the order taken. The
// window-less run hands in neither.
struct ShownList {
  std::function<void(const std::vector<std::string>& names)> listed;
  std::function<void(const std::vector<std::string>& names)> unlisted;
};

// The settings file as the reader takes it: the rotation, the count the
// file states (the number of pictures, or a negative count a file with no
// entries states, which is written back as read), and whether the file is
// to be written again (it goes on past the bound of what is read, its
// first 8192 lines of its first 4 MB, or is in another encoding or with
// other line ends than the writer's).
struct StoredSettings {
  Rotation rotation;
  int count = 0;
  bool rewrite = false;
};

// The file at path as it is; nothing is made, mended or swept.
StoredSettings ReadSettingsFile(const std::string& path);

// Writes the whole file at path from the rotation, count as in
// StoredSettings, once a damaged file's copy is kept. True when a new
// damaged copy was kept.
bool WriteSettingsFile(const std::string& path, const Rotation& rotation, int count);

// What loading did beyond reading the file: whether its content was taken
// back from the temporary file a torn save left, whether a damaged copy
// was kept beside it (a stale temporary file, or the file itself before it
// was written again), and the pictures whose files were missing that the
// sweep took off on the user's word, in the order taken.
struct LoadRecovery {
  bool takenBack = false;
  bool damagedCopyKept = false;
  std::vector<std::string> picturesTakenOff;
};

// Creates the program's settings file with its default content when
// missing, reads it into the session (its path, its rotation, no change
// due), and with a non-empty list runs the missing picture sweep, whose
// question goes to askToRemove. Tells what the recovery did.
LoadRecovery LoadSettings(RotationSession& session, const MissingPicturesQuestion& askToRemove,
                          const ShownList& shown = {});

// The file as it is into the rotation and its stated count. Nothing is
// made, mended or swept, and changeDue is left alone. False when the file is to be
// written again: it goes on past the bound of what is read (its first
// 8192 lines of its first 4 MB), or is in another encoding or with other
// line ends than the writer's.
bool ReadSettingsAsSaved(RotationSession& session);

// Writes the whole file at the session's path from its rotation; nothing
// is left unsaved.
void SaveSettings(RotationSession& session);
