// The program-wide state: one set of variables per process, read and written
// directly by every operation. Positions in Names and Were count from 1, as
// in the settings file; index 0 is never used. List-box rows count from 0.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

class Bitmap;

inline constexpr int MaxPictures = 1024;

struct RotationState {
  // The picture list. Were[i] is the flag of position i, not of a path.
  std::string Names[MaxPictures + 1];
  bool Were[MaxPictures + 1] = {};
  int Count = 0;

  // The schedule.
  int Frequence = 0;
  int LastChange = 0;
  bool ChangeDue = false;
  int CurrentIndex = 0;

  // The settings file and unsaved changes.
  std::string IniPath;
  bool Modified = false;
  // Names[1..Count] are the list box's rows in order, as SyncNamesFromList
  // leaves them; false after LoadSettings, which reads them in the file's
  // order. An add may then put its text in at its row instead of reading
  // the whole list again.
  bool NamesFollowList = false;

  // The rendering cache and the flags of the window run.
  std::unique_ptr<Bitmap> ImageBitmap;
  std::string PreviewPath;
  bool PreviewFullScreen = false;
  // The picture whose last decode failed: a repaint does not try it again.
  std::string PreviewFailedPath;
  bool WallpaperApplied = false;
  bool ListRepaintPending = false;

  std::string CommandArg;

  // Bits per pixel times planes of the screen, taken once, when a picture
  // is first decoded (ScreenDepth); 0 until then.
  int ScreenBits = 0;

  // Window handles: null throughout the window-less run.
  HWND MainWindow = nullptr;
  HWND ListBox = nullptr;
  HWND PathEdit = nullptr;
  HWND PreviewLabel = nullptr;
  HWND StatusBar = nullptr;
  HWND ViewerWindow = nullptr;
  HWND BrowseButton = nullptr;
  HWND AddButton = nullptr;
  HWND DeleteButton = nullptr;
  HWND SaveButton = nullptr;
  HWND ViewButton = nullptr;
  HWND SetButton = nullptr;
  HWND SettingsButton = nullptr;

  RotationState();
  ~RotationState();
  RotationState& operator=(RotationState&&);
};

extern RotationState State;

// Back to the initial values of a new process (tests start each case here).
void ResetRotationState();

// The list-box operations the core relies on. Without a list box (the
// window-less run) each does nothing and yields 0.
int ListAddString(const std::string& text);
int ListFindString(const std::string& prefix);
int ListDeleteString(int row);
int ListGetCount();
int ListGetCurSel();
int ListSetCurSel(int row);
// While off, the list box does not draw itself; turned on, it draws anew.
void ListSetRedraw(bool on);
// The row's text; empty for a bad row or without a list box.
std::string ListGetText(int row);
