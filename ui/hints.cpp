#include "ui/hints.h"

#include "core/platform/display_text.h"
#include "res/resource.h"
#include "ui/preview_box.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

namespace {

bool InPreviewBox(int x, int y) {
  return x >= PreviewFrame.left && x < PreviewFrame.right && y >= PreviewFrame.top && y < PreviewFrame.bottom;
}

// The hint of a button; any other window keeps the hint shown so far.
int HintOfControl(const WindowState& parts, HWND control) {
  if (!control) return parts.HintId;
  if (control == parts.AddButton) return IDS_HINT_ADD;
  if (control == parts.DeleteButton) return IDS_HINT_DELETE;
  if (control == parts.SaveButton) return IDS_HINT_SAVE;
  if (control == parts.ViewButton) return IDS_HINT_VIEW;
  if (control == parts.SetButton) return IDS_HINT_SET;
  if (control == parts.SettingsButton) return IDS_HINT_SETTINGS;
  if (control == parts.BrowseButton) return IDS_HINT_BROWSE;
  return parts.HintId;
}

}  // namespace

void UpdateHint(WindowState& parts, HWND control, int x, int y, bool byPosition) {
  const int id = byPosition ? (InPreviewBox(x, y) ? IDS_HINT_PREVIEW : 0) : HintOfControl(parts, control);
  if (id == 0) {
    if (parts.HintShown) {
      SetControlText(parts.StatusBar, {});
      parts.HintShown = false;
    }
    parts.HintId = 0;
    return;
  }
  if (id == parts.HintId) return;
  SetControlText(parts.StatusBar, ResourceText(static_cast<UINT>(id)));
  parts.HintShown = true;
  parts.HintId = id;
}
