#include "support/box_answerer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>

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

std::wstring ShownText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  wide.resize(static_cast<size_t>(std::max(GetWindowTextW(window, wide.data(), length + 1), 0)));
  return wide;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  std::string bytes(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr,
                                                            nullptr)),
                    '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  return bytes;
}

std::string ClassNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

namespace {
// The button sets of the MB_ types, each in the order the box shows them.
struct ButtonSet {
  UINT type;
  std::vector<int> ids;
};
const ButtonSet kButtonSets[] = {
    {MB_OK, {IDOK}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, {IDYES, IDNO}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
};

UINT ButtonsOf(HWND box) {
  std::vector<int> shown;
  for (int id = IDOK; id <= IDCONTINUE; ++id)
    if (HWND button = GetDlgItem(box, id); button && IsWindowVisible(button)) shown.push_back(id);
  for (const ButtonSet& set : kButtonSets) {
    std::vector<int> ids = set.ids;
    std::sort(ids.begin(), ids.end());
    if (ids == shown) return set.type;
  }
  return kUnknownButtons;
}

std::string ButtonsName(UINT type) {
  switch (type) {
    case MB_OK: return "MB_OK";
    case MB_OKCANCEL: return "MB_OKCANCEL";
    case MB_ABORTRETRYIGNORE: return "MB_ABORTRETRYIGNORE";
    case MB_YESNOCANCEL: return "MB_YESNOCANCEL";
    case MB_YESNO: return "MB_YESNO";
    case MB_RETRYCANCEL: return "MB_RETRYCANCEL";
    case MB_CANCELTRYCONTINUE: return "MB_CANCELTRYCONTINUE";
  }
  return "buttons of no MB_ type";
}

bool TextMatches(const BoxText& expected, const std::string& text) {
  if (!expected.pattern) return text == expected.text;
  return std::regex_match(text, std::regex(expected.text));
}
}  // namespace

BoxText Matching(std::string pattern) {
  BoxText text(std::move(pattern));
  text.pattern = true;
  return text;
}

std::string LiteralPattern(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

ExpectedBox FailureReportBox(const std::string& kind, const std::string& messagePattern, const std::string& module) {
  return {"Application Error",
          Matching("Exception " + kind + " in module " + LiteralPattern(module) + " at [0-9A-F]{8}\\.\n" +
                   messagePattern),
          MB_OK, IDOK};
}

ExpectedBox FailureReportBoxAfter(const std::string& doing, const std::string& kind, const std::string& messagePattern,
                                  const std::string& module) {
  ExpectedBox box = FailureReportBox(kind, messagePattern, module);
  box.text.text = LiteralPattern(doing + "\n") + box.text.text;
  return box;
}

std::string Quoted(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  const int chars = MultiByteToWideChar(1251, 0, shown.data(), static_cast<int>(shown.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(chars), L'\0');
  MultiByteToWideChar(1251, 0, shown.data(), static_cast<int>(shown.size()), wide.data(), chars);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), chars, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), chars, utf8.data(), bytes, nullptr, nullptr);
  return "\"" + utf8 + "\"";
}

std::string Describe(const SeenBox& seen) {
  return "caption " + Quoted(seen.caption) + ", text " + Quoted(seen.text) + ", " + ButtonsName(seen.buttons);
}

std::string Describe(const ExpectedBox& expected) {
  return "caption " + Quoted(expected.caption) + ", text " + (expected.text.pattern ? "matching " : "") +
         Quoted(expected.text.text) + ", " + ButtonsName(expected.buttons);
}

std::string BoxMismatch(const ExpectedBox& expected, const SeenBox& seen) {
  std::string differs;
  if (seen.caption != expected.caption) differs += "the caption";
  if (!TextMatches(expected.text, seen.text)) differs += std::string(differs.empty() ? "" : ", ") + "the text";
  if (seen.buttons != expected.buttons) differs += std::string(differs.empty() ? "" : ", ") + "the buttons";
  return differs;
}

int BoxScript::Next(const SeenBox& seen, HWND box) {
  const size_t index = seen_++;
  const std::string number = "Message box " + std::to_string(index + 1);
  int button = 0;
  while (next_ < expected_.size() && expected_[next_].anyNumber && !BoxMismatch(expected_[next_], seen).empty())
    ++next_;
  if (next_ < expected_.size()) {
    const ExpectedBox& expected = expected_[next_];
    if (!expected.anyNumber) ++next_;
    if (const std::string differs = BoxMismatch(expected, seen); !differs.empty())
      failures_.push_back(number + " differs in " + differs + ": expected " + Describe(expected) + ", seen " +
                          Describe(seen));
    button = expected.press;
    if (!GetDlgItem(box, button)) {
      failures_.push_back(number + " " + Describe(seen) + " has no button " + std::to_string(button) + " to press");
      button = 0;
    }
  } else {
    failures_.push_back("Unexpected message box " + std::to_string(index + 1) + ": " + Describe(seen) +
                        " (closed by the test)");
  }
  if (!button) button = GetDlgItem(box, IDNO) ? IDNO : GetDlgItem(box, IDOK) ? IDOK : IDCANCEL;
  return button;
}

std::vector<std::string> BoxScript::Finish() const {
  std::vector<std::string> all = failures_;
  for (size_t index = next_; index < expected_.size(); ++index)
    if (!expected_[index].anyNumber)
      all.push_back("Declared message box " + std::to_string(index + 1) + " never came: " + Describe(expected_[index]));
  return all;
}

SeenBox ReadBox(HWND box) {
  SeenBox seen;
  seen.caption = WindowTextOf(box);
  if (HWND text = GetDlgItem(box, 0xFFFF)) seen.text = WindowTextOf(text);
  seen.hasYes = GetDlgItem(box, IDYES) != nullptr;
  seen.hasNo = GetDlgItem(box, IDNO) != nullptr;
  seen.hasOk = GetDlgItem(box, IDOK) != nullptr;
  seen.buttons = ButtonsOf(box);
  seen.owner = GetWindow(box, GW_OWNER);
  return seen;
}

HWND FindBoxOfProcess(DWORD processId) {
  // A dialog of the program's own (the settings dialog) shares the class:
  // it has none of a box's buttons, and a box shown over it is the box.
  for (HWND window : VisibleTopLevelWindows(processId, "#32770"))
    for (int button = IDOK; button <= IDNO; ++button)
      if (GetDlgItem(window, button)) return window;
  return nullptr;
}

namespace {
std::atomic<int> activeAnswerers{0};
}  // namespace

int ActiveBoxAnswerers() { return activeAnswerers; }

BoxAnswerer::BoxAnswerer(std::vector<ExpectedBox> expected, std::function<void(const SeenBox&)> onBox)
    : script_(std::move(expected)), onBox_(std::move(onBox)) {
  ++activeAnswerers;
  thread_ = std::thread([this] { Watch(); });
}

BoxAnswerer::~BoxAnswerer() {
  stop_ = true;
  thread_.join();
  --activeAnswerers;
  // Reported here, on the test's own thread.
  for (const std::string& failure : script_.Finish()) ADD_FAILURE() << failure;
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
    const int button = script_.Next(seen, box);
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
    const DWORD pressedAt = GetTickCount();
    while (!stop_ && IsWindow(box) && IsWindowVisible(box) && GetTickCount() - pressedAt < kPressMs) Sleep(5);
    if (!stop_ && IsWindow(box) && IsWindowVisible(box)) {
      // A box that ignores its button is a fault, never pressed again; the
      // code under test waits on it until the test's time runs out, so say
      // so at once as well.
      const std::string failure = "Message box " + Describe(seen) + " ignored the press of button " +
                                  std::to_string(button);
      std::fprintf(stderr, "%s\n", failure.c_str());
      script_.Fail(failure);
      continue;
    }
    last = nullptr;
  }
}
