#include "ui/window_state.h"

namespace {
WindowState* attachedParts = nullptr;
}  // namespace

void AttachWindowParts(WindowState* parts) { attachedParts = parts; }

WindowState& Window() {
  if (attachedParts) return *attachedParts;
  static WindowState none;
  return none;
}
