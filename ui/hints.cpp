#include "ui/hints.h"

#include "core/display_text.h"
#include "core/rotation_state.h"
#include "res/resource.h"

int HintId = 0;
bool HintShown = false;

namespace {

// The preview box, which is no control: right and bottom edges exclusive.
bool InPreviewBox(int x, int y) { return x >= 325 && x < 527 && y >= 188 && y < 340; }

// The hint of a button; any other window keeps the hint shown so far.
int HintOfControl(HWND control) {
  if (!control) return HintId;
  if (control == State.AddButton) return IDS_HINT_ADD;
  if (control == State.DeleteButton) return IDS_HINT_DELETE;
  if (control == State.SaveButton) return IDS_HINT_SAVE;
  if (control == State.ViewButton) return IDS_HINT_VIEW;
  if (control == State.SetButton) return IDS_HINT_SET;
  if (control == State.SettingsButton) return IDS_HINT_SETTINGS;
  if (control == State.BrowseButton) return IDS_HINT_BROWSE;
  return HintId;
}

}  // namespace

void UpdateHint(HWND control, int x, int y, bool byPosition) {
  const int id = byPosition ? (InPreviewBox(x, y) ? IDS_HINT_PREVIEW : 0) : HintOfControl(control);
  if (id == 0) {
    if (HintShown) {
      SetControlText(State.StatusBar, {});
      HintShown = false;
    }
    HintId = 0;
    return;
  }
  if (id == HintId) return;
  SetControlText(State.StatusBar, ResourceText(static_cast<UINT>(id)));
  HintShown = true;
  HintId = id;
}
