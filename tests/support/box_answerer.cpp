#include "support/box_answerer.h"

namespace {
struct WindowSearch {
  DWORD processId;
  std::string className;
  bool visibleOnly;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == search->processId && (!search->visibleOnly || IsWindowVisible(window)) &&
      (search->className.empty() || ClassNameOf(window) == search->className))
    search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className, bool visibleOnly) {
  WindowSearch search{processId, className, visibleOnly, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
}  // namespace

std::vector<HWND> VisibleTopLevelWindows(DWORD processId, const std::string& className) {
  return TopLevelWindows(processId, className, true);
}

std::vector<HWND> AllTopLevelWindows(DWORD processId, const std::string& className) {
  return TopLevelWindows(processId, className, false);
}

std::string WindowTextOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(window, wide.data(), length + 1);
  if (got <= 0) return {};
  int bytes = WideCharToMultiByte(1251, 0, wide.data(), got, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(1251, 0, wide.data(), got, text.data(), bytes, nullptr, nullptr);
  return text;
}

std::string ClassNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

SeenBox ReadBox(HWND box) {
  SeenBox seen;
  seen.caption = WindowTextOf(box);
  if (HWND text = GetDlgItem(box, 0xFFFF)) seen.text = WindowTextOf(text);
  seen.hasYes = GetDlgItem(box, IDYES) != nullptr;
  seen.hasNo = GetDlgItem(box, IDNO) != nullptr;
  seen.hasOk = GetDlgItem(box, IDOK) != nullptr;
  seen.owner = GetWindow(box, GW_OWNER);
  return seen;
}

HWND FindBoxOfProcess(DWORD processId) {
  const std::vector<HWND> boxes = VisibleTopLevelWindows(processId, "#32770");
  return boxes.empty() ? nullptr : boxes.front();
}

BoxAnswerer::BoxAnswerer(std::vector<int> answers, std::function<void(const SeenBox&)> onBox)
    : answers_(std::move(answers)), onBox_(std::move(onBox)) {
  thread_ = std::thread([this] { Watch(); });
}

BoxAnswerer::~BoxAnswerer() {
  stop_ = true;
  thread_.join();
}

std::vector<SeenBox> BoxAnswerer::Boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

void BoxAnswerer::Watch() {
  HWND last = nullptr;
  while (!stop_) {
    HWND box = FindBoxOfProcess(GetCurrentProcessId());
    if (!box || box == last) {
      Sleep(10);
      continue;
    }
    SeenBox seen = ReadBox(box);
    size_t index;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      index = boxes_.size();
    }
    int button = index < answers_.size() ? answers_[index]
                 : seen.hasNo           ? IDNO
                                        : IDOK;
    seen.pressed = button;
    if (onBox_) onBox_(seen);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      boxes_.push_back(seen);
    }
    last = box;
    // What a click on the button tells the box; BM_CLICK takes Wine about
    // two seconds to deliver.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    // The same handle may be reused by the next box; wait for this one to go.
    for (int i = 0; i < 500 && !stop_ && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(5);
    last = nullptr;
  }
}
