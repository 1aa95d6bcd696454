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
int HintOfControl(HWND control) {
  if (!control) return Window().HintId;
  if (control == Window().AddButton) return IDS_HINT_ADD;
  if (control == Window().DeleteButton) return IDS_HINT_DELETE;
  if (control == Window().SaveButton) return IDS_HINT_SAVE;
  if (control == Window().ViewButton) return IDS_HINT_VIEW;
  if (control == Window().SetButton) return IDS_HINT_SET;
  if (control == Window().SettingsButton) return IDS_HINT_SETTINGS;
  if (control == Window().BrowseButton) return IDS_HINT_BROWSE;
  return Window().HintId;
}

}  // namespace

void UpdateHint(HWND control, int x, int y, bool byPosition) {
  const int id = byPosition ? (InPreviewBox(x, y) ? IDS_HINT_PREVIEW : 0) : HintOfControl(control);
  if (id == 0) {
    if (Window().HintShown) {
      SetControlText(Window().StatusBar, {});
      Window().HintShown = false;
    }
    Window().HintId = 0;
    return;
  }
  if (id == Window().HintId) return;
  SetControlText(Window().StatusBar, ResourceText(static_cast<UINT>(id)));
  Window().HintShown = true;
  Window().HintId = id;
}
