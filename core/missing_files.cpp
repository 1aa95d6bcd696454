#include "core/missing_files.h"

#include <windows.h>

#include <string>

#include "core/display_text.h"
#include "core/file_helpers.h"
#include "core/rotation_state.h"

namespace {
constexpr int MaxNamesShown = 30;
}  // namespace

void CheckMissingFiles() {
  if (State.Count == 0) return;
  // The question is the program's text, the names are paths. A box shows
  // no text at all once its text is taller than the screen: the names past
  // the first few are only counted.
  std::wstring text =
      ProgramText("Программа смены фонового\rизображения обнаружила\rотсутствие файлов, указанных в списке :\r");
  int found = 0;
  for (int i = 1; i <= State.Count; ++i)
    if (!FileUsableAtAnyLength(State.Names[i]) && ++found <= MaxNamesShown) text += PathText(State.Names[i]) + L'\r';
  if (found == 0) return;
  if (found > MaxNamesShown) text += ProgramText("и ещё файлов: " + std::to_string(found - MaxNamesShown) + "\r");
  text += ProgramText("Удалить их из списка ?");
  if (ShowBox(nullptr, text, "Murivo", MB_YESNO | MB_ICONWARNING) != IDYES) return;

  // Every entry is tested again: a file may have come back or gone while
  // the question was open. Each flag moves with its picture, and the places
  // the list gave up hold nothing.
  const int before = State.Count;
  int i = 1;
  while (i <= State.Count) {
    if (FileUsableAtAnyLength(State.Names[i])) {
      ++i;
      continue;
    }
    --State.Count;
    // An empty path has no row; a search for it would find the first one.
    if (!State.Names[i].empty()) ListDeleteString(ListFindString(State.Names[i]));
    for (int j = i; j <= State.Count; ++j) {
      State.Names[j] = State.Names[j + 1];
      State.Were[j] = State.Were[j + 1];
    }
  }
  for (int j = State.Count + 1; j <= before; ++j) {
    State.Names[j].clear();
    State.Were[j] = false;
  }
  State.Modified = true;
}
