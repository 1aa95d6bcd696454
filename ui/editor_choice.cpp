#include "ui/editor_choice.h"

#include <string>
#include <vector>

#include "ui/list_box.h"
#include "ui/picture_failures.h"

bool EditorChooseAndInstall(WindowState& parts, HWND owner, ApplyMode mode, std::optional<size_t> chosen,
                            bool keepUnmarked, RandomSource& random) {
  const std::vector<Picture>& pictures = parts.Session.rotation.pictures;
  const std::vector<std::string> before = PathsOf(pictures);
  try {
    const bool applied =
        ChooseAndInstall(parts.Session, mode, chosen, keepUnmarked, EditorPictureFailureReport(owner), random);
    ListFollowRemovals(parts.ListBox, before, pictures);
    return applied;
  } catch (...) {
    ListFollowRemovals(parts.ListBox, before, pictures);
    throw;
  }
}
