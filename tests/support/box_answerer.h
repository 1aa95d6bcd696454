// Answers the message boxes that code under test shows in this process:
// a watcher thread finds each box, records it and presses the scripted
// button, as a user would. A box beyond the script is answered No (or OK)
// and recorded, so the test can fail on it instead of hanging.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenBox {
  std::string caption;
  std::string text;
  bool hasYes = false, hasNo = false, hasOk = false;
  HWND owner = nullptr;
  int pressed = 0;  // the button id pressed
};

class BoxAnswerer {
 public:
  // answers: button ids (IDYES, IDNO, IDOK) for the boxes in order.
  // onBox, when given, is called from the watcher with each box before it
  // is answered, while the code under test waits on it: the moment to look
  // at what it shows then (a window of the waiting thread answers messages
  // sent to it meanwhile).
  explicit BoxAnswerer(std::vector<int> answers = {}, std::function<void(const SeenBox&)> onBox = {});
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  std::vector<SeenBox> Boxes() const;

 private:
  void Watch();

  std::vector<int> answers_;
  std::function<void(const SeenBox&)> onBox_;
  std::vector<SeenBox> boxes_;
  mutable std::mutex mutex_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Reads a message box as seen from any process: caption, the text of its
// static control, its buttons and owner.
SeenBox ReadBox(HWND box);

// Read as UTF-16 and turned into Windows-1251: across processes Wine hands
// window texts over as UTF-16 whatever the caller asked for.
std::string WindowTextOf(HWND window);
std::string ClassNameOf(HWND window);
// The top-level windows of a process in the system's order, of one class
// or all: the visible ones, or hidden ones too.
std::vector<HWND> VisibleTopLevelWindows(DWORD processId, const std::string& className = {});
std::vector<HWND> AllTopLevelWindows(DWORD processId, const std::string& className = {});
// The first visible message box (class "#32770") of the process, or null.
HWND FindBoxOfProcess(DWORD processId);
