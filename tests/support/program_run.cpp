#include "support/program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <set>
#include <stdexcept>

// After windows.h, which it needs.
#include <psapi.h>

std::ostream& operator<<(std::ostream& out, IconColour colour) {
  switch (colour) {
    case IconColour::None: return out << "no icon";
    case IconColour::Red: return out << "red (stop)";
    case IconColour::Yellow: return out << "yellow (warning)";
    case IconColour::Blue: return out << "blue (information or question)";
  }
  return out << "?";
}

namespace {

// The system's message-box dialog: one text (control 0xFFFF), perhaps an
// icon, and standard buttons, nothing else. Other dialogs of the program
// are left to the tests that open them.
const int kBoxIconIds[] = {0x440, 0x14};  // Wine's icon control, then Windows'

bool IsMessageBox(HWND window) {
  if (ClassNameOf(window) != "#32770") return false;
  int texts = 0;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    const std::string kind = ClassNameOf(child);
    if (lstrcmpiA(kind.c_str(), "Static") == 0) {
      if (id == 0xFFFF)
        ++texts;
      else if (std::find(std::begin(kBoxIconIds), std::end(kBoxIconIds), id) == std::end(kBoxIconIds))
        return false;
    } else if (lstrcmpiA(kind.c_str(), "Button") == 0) {
      if (id < IDOK || id > IDCONTINUE) return false;
    } else {
      return false;
    }
  }
  return texts == 1;
}

// The icon's colour, read from the screen where the box shows it.
IconColour ClassifyIcon(HWND box) {
  HWND icon = nullptr;
  for (int id : kBoxIconIds)
    if ((icon = GetDlgItem(box, id)) != nullptr) break;
  if (!icon || !IsWindowVisible(icon)) return IconColour::None;
  RECT area;
  GetWindowRect(icon, &area);
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return IconColour::None;
  // Another program's window in front of the icon (tests run side by side
  // on one screen) would lend it its colours: read only an uncovered icon.
  const POINT centre = {area.left + width / 2, area.top + height / 2};
  HWND front = WindowFromPoint(centre);
  if (!front || GetAncestor(front, GA_ROOT) != box) return IconColour::None;
  const Pixels shot = CaptureScreenArea(area);
  int red = 0, yellow = 0, blue = 0;
  for (const Rgb& c : shot.rgb) {
    if (c.r > 150 && c.g < 130 && c.b < 130 && std::abs(c.g - c.b) < 40)
      ++red;
    else if (c.r > 150 && c.g > 60 && c.b < 90 && c.g - c.b > 50)
      ++yellow;
    else if (c.b > 120 && c.b > c.r + 50)
      ++blue;
  }
  const int most = std::max({red, yellow, blue});
  if (most < 40) return IconColour::None;
  return most == red ? IconColour::Red : most == yellow ? IconColour::Yellow : IconColour::Blue;
}

}  // namespace

ProgramRun::ProgramRun(const ProgramFolder& folder, const std::string& tail, RunOptions options)
    : options_(std::move(options)), script_(options_.boxes) {
  Launch(folder.ExePath(), tail, folder.WorkingDir());
}

ProgramRun::ProgramRun(const std::string& folderPath, const std::string& tail, RunOptions options)
    : options_(std::move(options)), script_(options_.boxes) {
  Launch(folderPath + "Murivo.exe", tail, {});
}

void ProgramRun::Launch(const std::string& exePath, const std::string& tail, const std::string& workingDir) {
  std::string commandLine = "\"" + exePath + "\"";
  if (!tail.empty()) commandLine += " " + tail;
  if (options_.traceSystemParameters) {
    // The debugger's own thread starts the program and serves its debug
    // events, so the test's thread is free to wait on the program's windows.
    std::promise<void> started;
    auto ready = started.get_future();
    debugger_ = std::thread([this, commandLine, workingDir, started = std::move(started)]() mutable {
      try {
        Start(commandLine, workingDir);
      } catch (...) {
        started.set_exception(std::current_exception());
        return;
      }
      started.set_value();
      Debug();
    });
    try {
      ready.get();
    } catch (...) {
      debugger_.join();
      throw;
    }
  } else {
    Start(commandLine, workingDir);
  }
}

void ProgramRun::Start(const std::string& commandLine, const std::string& workingDir) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  std::string line = commandLine;  // CreateProcessA may write into it
  const DWORD flags = options_.traceSystemParameters ? DEBUG_ONLY_THIS_PROCESS : 0;
  // An empty working folder: the test's own current folder.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      workingDir.empty() ? nullptr : workingDir.c_str(), &startup, &info))
    throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
  CloseHandle(info.hThread);
  process_ = ProcessHandle(info.hProcess);
  processId_ = info.dwProcessId;
  started_ = GetTickCount();
}

namespace {
// SystemParametersInfoA's place within user32.dll, the same in the program
// as here since both load the one DLL.
uintptr_t SystemParametersOffset() {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  auto entry = reinterpret_cast<uintptr_t>(GetProcAddress(user32, "SystemParametersInfoA"));
  return entry - reinterpret_cast<uintptr_t>(user32);
}

void* At(uintptr_t address) { return reinterpret_cast<void*>(address); }

// The PE headers of a module loaded in the process.
bool ReadImageHeaders(HANDLE process, uintptr_t base, IMAGE_NT_HEADERS32& nt) {
  IMAGE_DOS_HEADER dos = {};
  SIZE_T got = 0;
  return ReadProcessMemory(process, At(base), &dos, sizeof dos, &got) &&
         ReadProcessMemory(process, At(base + dos.e_lfanew), &nt, sizeof nt, &got);
}

// The name a loaded DLL gives itself in its export table.
std::string ExportNameAt(HANDLE process, uintptr_t base) {
  IMAGE_NT_HEADERS32 nt = {};
  IMAGE_EXPORT_DIRECTORY exports = {};
  char name[64] = {};
  SIZE_T got = 0;
  if (!ReadImageHeaders(process, base, nt)) return {};
  const IMAGE_DATA_DIRECTORY& table = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (!table.VirtualAddress ||
      !ReadProcessMemory(process, At(base + table.VirtualAddress), &exports, sizeof exports, &got) ||
      !ReadProcessMemory(process, At(base + exports.Name), name, sizeof name - 1, &got))
    return {};
  return name;
}

uintptr_t ImageSizeAt(HANDLE process, uintptr_t base) {
  IMAGE_NT_HEADERS32 nt = {};
  return ReadImageHeaders(process, base, nt) ? nt.OptionalHeader.SizeOfImage : 0;
}

// The wallpaper's path as the caller passed it, read while the caller
// waits in the call, before it can free the text. Byte by byte: a text that
// ends near the end of its memory would fail one longer read.
std::string TextAt(HANDLE process, DWORD action, uintptr_t address) {
  std::string text;
  if (action != SPI_SETDESKWALLPAPER || !address) return text;
  char c = 0;
  SIZE_T got = 0;
  while (text.size() < 32768 && ReadProcessMemory(process, At(address + text.size()), &c, 1, &got) && c) text += c;
  return text;
}

using ThreadHandle = UniqueHandleOf<NullHandle, CloseHandle>;

bool WriteCodeByte(HANDLE process, uintptr_t address, BYTE value) {
  SIZE_T done = 0;
  bool ok = WriteProcessMemory(process, At(address), &value, 1, &done);
  FlushInstructionCache(process, At(address), 1);
  return ok;
}
}  // namespace

// A breakpoint on SystemParametersInfoA's first instruction: at each hit
// the arguments are read from the stack, the original byte is put back for
// one single step, and the breakpoint is set again.
void ProgramRun::Debug() {
  const uintptr_t offset = SystemParametersOffset();
  uintptr_t target = 0;
  BYTE original = 0;
  // The threads stepping over the first instruction: two may have hit the
  // breakpoint before the first was served; it is set again when the last
  // has stepped, and a step is never passed on to the program as its own.
  std::set<DWORD> stepping;
  bool initialBreakpointSeen = false;
  for (;;) {
    DEBUG_EVENT event;
    if (!WaitForDebugEvent(&event, 200)) {
      if (WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0) return;
      continue;
    }
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT: {
        const auto base = reinterpret_cast<uintptr_t>(event.u.CreateProcessInfo.lpBaseOfImage);
        const uintptr_t size = ImageSizeAt(process_.Get(), base);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          imageBase_ = base;
          imageSize_ = size;
        }
        if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      }
      case LOAD_DLL_DEBUG_EVENT: {
        const auto base = reinterpret_cast<uintptr_t>(event.u.LoadDll.lpBaseOfDll);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          modules_.push_back(ExportNameAt(process_.Get(), base));
        }
        if (!target && lstrcmpiA(ExportNameAt(process_.Get(), base).c_str(), "user32.dll") == 0) {
          target = base + offset;
          SIZE_T got = 0;
          if (!ReadProcessMemory(process_.Get(), At(target), &original, 1, &got) ||
              !WriteCodeByte(process_.Get(), target, 0xCC))
            target = 0;
        }
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        break;
      }
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
        const auto at = reinterpret_cast<uintptr_t>(record.ExceptionAddress);
        if (record.ExceptionCode == EXCEPTION_BREAKPOINT && target && at == target) {
          ThreadHandle thread(OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, event.dwThreadId));
          CONTEXT context = {};
          context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
          if (thread && GetThreadContext(thread.Get(), &context)) {
            DWORD stack[5] = {};
            SIZE_T got = 0;
            ReadProcessMemory(process_.Get(), At(context.Esp), stack, sizeof stack, &got);
            {
              std::lock_guard<std::mutex> lock(mutex_);
              calls_.push_back({stack[1], stack[2], stack[3], TextAt(process_.Get(), stack[1], stack[3]), stack[4],
                                stack[0]});
            }
            WriteCodeByte(process_.Get(), target, original);
            context.Eip = static_cast<DWORD>(target);
            context.EFlags |= 0x100;  // the trap flag: one instruction, then back here
            SetThreadContext(thread.Get(), &context);
            stepping.insert(event.dwThreadId);
          }
        } else if (record.ExceptionCode == EXCEPTION_SINGLE_STEP && stepping.erase(event.dwThreadId)) {
          if (stepping.empty()) WriteCodeByte(process_.Get(), target, 0xCC);
        } else if (record.ExceptionCode == EXCEPTION_BREAKPOINT && !initialBreakpointSeen) {
          initialBreakpointSeen = true;  // the loader's, before the program starts
        } else {
          status = DBG_EXCEPTION_NOT_HANDLED;  // the program's own to handle
        }
        break;
      }
      default:
        break;
    }
    const bool ended = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    if (ended) return;
  }
}

ProgramRun::~ProgramRun() {
  if (Running()) Kill();
  if (debugger_.joinable()) debugger_.join();
  ReportScriptFailures(script_.Finish());
}

void ProgramRun::ReportScriptFailures(const std::vector<std::string>& failures) {
  for (; reported_ < failures.size(); ++reported_) ADD_FAILURE() << failures[reported_];
}

bool ProgramRun::Running() const { return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

DWORD ProgramRun::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.Get(), &code);
  return code;
}

void ProgramRun::Kill() {
  killed_ = true;
  TerminateProcess(process_.Get(), kKilledExitCode);
  WaitForSingleObject(process_.Get(), 10000);
}

bool ProgramRun::BoxOpen() const {
  for (HWND window : AllTopLevelWindows(processId_, "#32770"))
    if (IsMessageBox(window)) return true;
  return false;
}

std::vector<HWND> ProgramRun::Windows(const std::string& className) const {
  return VisibleTopLevelWindows(processId_, className);
}

void ProgramRun::PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void ProgramRun::Serve() {
  PumpMessages();
  PROCESS_MEMORY_COUNTERS counters = {};
  if (GetProcessMemoryInfo(process_.Get(), &counters, sizeof counters))
    peakMemory_ = std::max<size_t>({peakMemory_, counters.PeakPagefileUsage, counters.PagefileUsage});
  for (auto it = answered_.begin(); it != answered_.end();)
    it = IsWindow(it->first) && IsWindowVisible(it->first) ? std::next(it) : answered_.erase(it);
  for (HWND window : Windows("#32770")) {
    if (!IsMessageBox(window)) continue;
    auto done = answered_.find(window);
    if (done == answered_.end()) {
      Answer(window);
    } else if (GetTickCount() - done->second.when > kPressMs) {
      // Never pressed again: a box that ignores its button is a fault of the
      // program, and nothing would end the run.
      ADD_FAILURE() << "Message box " << Describe(ReadBox(window)) << " ignored the press of button "
                    << done->second.button << " for " << kPressMs << " ms; the test killed the program";
      Kill();
      return;
    }
  }
}

void ProgramRun::Answer(HWND box) {
  BoxSeen seen;
  static_cast<SeenBox&>(seen) = ReadBox(box);
  seen.style = GetWindowLongA(box, GWL_STYLE);
  seen.exStyle = GetWindowLongA(box, GWL_EXSTYLE);
  for (HWND other : AllTopLevelWindows(processId_))
    if (other != box)
      seen.otherWindows.push_back(
          {ClassNameOf(other), WindowTextOf(other), IsWindowVisible(other) != 0, IsWindowEnabled(other) != 0});
  if (HWND label = GetDlgItem(box, 0xFFFF); label && IsWindowVisible(label)) {
    RECT shown = {};
    if (GetWindowRect(label, &shown)) seen.textHeight = shown.bottom - shown.top;
  }
  GetWindowRect(box, &seen.window);
  // The box may not be drawn yet when it is first seen.
  for (int attempt = 0; options_.readIcons && attempt < 20 && seen.icon == IconColour::None; ++attempt) {
    if (attempt) Sleep(50);
    seen.icon = ClassifyIcon(box);
  }

  int button = 0;
  if (options_.answer) {
    button = options_.answer(seen);
  } else {
    button = script_.Next(seen, box);
    ReportScriptFailures(script_.Failures());
  }
  seen.pressed = button;
  if (options_.onBox) options_.onBox(seen);
  boxes_.push_back(seen);
  if (!GetDlgItem(box, button)) {
    // No other button stands in: what it would do is not what the test
    // asked for, and the run would wait on the box for ever.
    ADD_FAILURE() << "Message box " << Describe(seen) << " has no button " << button
                  << " to press; the test killed the program";
    Kill();
    return;
  }
  // What a click on the button tells the box.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
  answered_[box] = {button, GetTickCount()};
}

bool ProgramRun::WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    Serve();
    if (condition()) return true;
    if (!Running()) {
      Serve();
      return condition();
    }
    if (GetTickCount() - start >= timeoutMs) return false;
    HANDLE process = process_.Get();
    MsgWaitForMultipleObjects(1, &process, FALSE, 15, QS_ALLINPUT);
  }
}

std::string ProgramRun::WaitForScreen(const std::function<std::string(const Pixels&)>& problem, DWORD timeoutMs) {
  std::string last;
  WaitUntil(
      [&] {
        last = problem(CaptureScreen());
        return last.empty();
      },
      timeoutMs);
  return last;
}

DWORD ProgramRun::WaitForExit(DWORD timeoutMs) {
  if (!WaitUntil([this] { return !Running(); }, timeoutMs)) {
    std::string windows;
    for (HWND window : Windows()) windows += "\n  " + ClassNameOf(window) + " " + Quoted(WindowTextOf(window));
    ADD_FAILURE() << "Murivo.exe did not end within " << timeoutMs << " ms; the test killed it. Its windows then:"
                  << (windows.empty() ? std::string(" none") : windows);
    Kill();
  }
  if (debugger_.joinable()) debugger_.join();
  if (killed_) return kKilledExitCode;
  DWORD code = 0;
  GetExitCodeProcess(process_.Get(), &code);
  return code;
}

HWND ProgramRun::WaitForWindow(const std::string& className, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        std::vector<HWND> windows = Windows(className);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

std::vector<SystemParametersCall> ProgramRun::SystemParametersCalls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<std::string> ProgramRun::LoadedModules() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return modules_;
}

std::vector<SystemParametersCall> ProgramRun::WallpaperCalls() const {
  std::vector<SystemParametersCall> wallpaper;
  for (const SystemParametersCall& call : SystemParametersCalls())
    if (call.action == SPI_SETDESKWALLPAPER) wallpaper.push_back(call);
  return wallpaper;
}

bool ProgramRun::InProgramImage(uintptr_t address) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return imageSize_ && address >= imageBase_ && address < imageBase_ + imageSize_;
}
