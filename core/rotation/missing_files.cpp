#include "core/rotation/missing_files.h"

#include <windows.h>

#include <string>

#include "core/platform/display_text.h"
#include "core/platform/file_checks.h"
#include "core/rotation/picture_name.h"
#include "core/rotation/session.h"

namespace {
// What a box on the screen can show: so many lines, and so many characters
// of names, which a narrow box wraps into lines of their own.
constexpr int MaxNamesShown = 30;
constexpr size_t MaxNamesLength = 1000;
// A path has few places to break it at: a longer name would make the box
// wider than the screen.
constexpr size_t MaxNameLength = 80;

// The name as the question shows it: a long one by its beginning and its
// end, where the picture's own name is.
std::wstring Shortened(const std::wstring& name) {
  if (name.size() <= MaxNameLength) return name;
  constexpr size_t head = 32, tail = MaxNameLength - head - 3;
  return name.substr(0, head) + L"..." + name.substr(name.size() - tail);
}
}  // namespace

std::vector<std::string> CheckMissingFiles(RotationSession& session, const MissingPicturesQuestion& askToRemove) {
  std::vector<std::string> removed;
  std::vector<Picture>& pictures = session.rotation.pictures;
  if (pictures.empty()) return removed;
  // The question is the program's text, the names are paths. A box shows
  // no text at all once its text is taller than the screen: the names past
  // the first that fit are only counted.
  std::wstring text =
      ProgramText("Программа смены фонового\rизображения обнаружила\rотсутствие файлов, указанных в списке :\r");
  int found = 0, listed = 0;
  size_t length = 0;
  for (const Picture& picture : pictures) {
    if (file::UsableAtAnyLength(picture.path)) continue;
    // Once a name is left out, so are all after it.
    if (++found > listed + 1 || listed == MaxNamesShown) continue;
    const std::wstring name = Shortened(PictureName(picture));
    if (length + name.size() > MaxNamesLength) continue;
    text += name + L'\r';
    length += name.size();
    ++listed;
  }
  if (found == 0) return removed;
  if (found > listed) text += ProgramText("и ещё файлов: " + std::to_string(found - listed) + "\r");
  text += ProgramText("Удалить их из списка ?");
  if (!askToRemove(text)) {
    // Kept: the user has been asked about them once in this run.
    for (const Picture& picture : pictures)
      if (!file::UsableAtAnyLength(picture.path)) session.keptMissing.push_back(picture.path);
    return removed;
  }

  // Every entry is tested again: a file may have come back or gone while
  // the question was open. Each flag moves with its picture.
  std::vector<Picture> kept;
  for (Picture& picture : pictures) {
    if (file::UsableAtAnyLength(picture.path))
      kept.push_back(std::move(picture));
    else
      removed.push_back(std::move(picture.path));
  }
  pictures = std::move(kept);
  session.statedCount -= static_cast<int>(removed.size());
  session.modified = true;
  return removed;
}
