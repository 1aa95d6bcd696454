#include "ui/next_picture_requests.h"

#include <windows.h>

#include <string>

#include "core/platform/program_files.h"
#include "core/settings/lock.h"
#include "res/resource.h"

namespace {
// The request's mark in WM_COPYDATA: "MVnx".
constexpr ULONG_PTR kNextPictureRequest = 0x786E564D;
}  // namespace

bool HandNextPictureTo(HWND editor) {
  // Sent, not posted: the answer says whether the editor takes it. It
  // answers at once and makes the change later, so the command still
  // ends at once, and a box the change may show belongs to the editor.
  // The folder goes as its identity, which every spelling of its path
  // shares (the window-less runs' turn is named by it).
  const std::string folder = SettingsLockName(ProgramDir());
  if (folder.empty()) return false;
  COPYDATASTRUCT request = {kNextPictureRequest, static_cast<DWORD>(folder.size()), const_cast<char*>(folder.data())};
  // A window gone by now answers 0, as one that does not take it.
  return SendMessageA(editor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&request)) == TRUE;
}

bool NextPictureRequests::Take(HWND window, const COPYDATASTRUCT& request) {
  if (request.dwData != kNextPictureRequest || closing_ || folder_.empty()) return false;
  if (std::string(static_cast<const char*>(request.lpData), request.cbData) != folder_) return false;
  if (underWay_) return true;
  ++taken_;
  Remind(window);
  return true;
}

bool NextPictureRequests::StartOne(bool nested) {
  reminded_ = false;
  if (taken_ == 0 || nested || underWay_ || closing_) return false;
  --taken_;
  return true;
}

void NextPictureRequests::Idle(HWND window) {
  if (taken_ > 0 && !underWay_ && !closing_) Remind(window);
}

int NextPictureRequests::Close() {
  closing_ = true;
  const int waiting = taken_;
  taken_ = 0;
  return waiting;
}

void NextPictureRequests::Remind(HWND window) {
  if (reminded_) return;
  // A failed post leaves the command waiting for the next Idle.
  reminded_ = PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_NEXT_PICTURE, BN_CLICKED), 0) != FALSE;
}
