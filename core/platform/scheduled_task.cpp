#include "core/platform/scheduled_task.h"

#include <taskschd.h>
#define SECURITY_WIN32
#include <secext.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/platform/display_text.h"
#include "core/platform/program_files.h"
#include "core/platform/system_library.h"
#include "core/platform/system_seam.h"
#include "core/platform/win_handles.h"

namespace {

// The longest interval of a repetition the scheduler takes: 31 days.
constexpr int64_t MaxRepetitionMinutes = 31 * 1440;

// A BSTR, which the scheduler's calls take; its library is found at first
// use, as only the settings dialog needs it.
class Bstr {
 public:
  explicit Bstr(const std::wstring& text) {
    static const auto allocate = SystemFunction<decltype(&SysAllocString)>("oleaut32.dll", "SysAllocString");
    if (allocate) b_ = allocate(text.c_str());
    if (!b_) throw TaskSchedulerError(E_OUTOFMEMORY);
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() {
    static const auto release = SystemFunction<decltype(&SysFreeString)>("oleaut32.dll", "SysFreeString");
    if (release) release(b_);
  }
  BSTR Get() const { return b_; }

 private:
  BSTR b_ = nullptr;
};

void Check(HRESULT result) {
  if (FAILED(result)) throw TaskSchedulerError(result);
}

// The Task Scheduler 2.0 service, connected as the calling user; a failed
// HRESULT where there is none (REGDB_E_CLASSNOTREG) or it refuses.
HRESULT ConnectTaskService(ITaskService** service) {
  HRESULT hr = CreateTaskService(service);
  if (FAILED(hr)) return hr;
  // Empty variants: this machine, the calling user.
  VARIANT none = {};
  hr = (*service)->Connect(none, none, none, none);
  if (FAILED(hr)) {
    (*service)->Release();
    *service = nullptr;
  }
  return hr;
}

// The scheduler's root folder, where the user's own tasks go.
void OpenRootFolder(ComPtr<ITaskFolder>& folder) {
  ComPtr<ITaskService> service;
  Check(ConnectTaskService(service.Put()));
  Check(service->GetFolder(Bstr(L"\\").Get(), folder.Put()));
}

std::wstring XmlEscaped(const std::wstring& text) {
  std::wstring out;
  for (const wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The calling user as the scheduler names accounts, DOMAIN\name (so that a
// local account of the same name is never taken for a domain user); the
// bare name where the system cannot give that form.
std::wstring UserName() {
  static const auto qualified = SystemFunction<decltype(&GetUserNameExW)>("secur32.dll", "GetUserNameExW");
  wchar_t name[512];
  ULONG length = 512;
  if (qualified && qualified(NameSamCompatible, name, &length)) return name;
  DWORD size = 512;
  if (!GetUserNameW(name, &size)) throw TaskSchedulerError(HRESULT_FROM_WIN32(GetLastError()));
  return name;
}

}  // namespace

std::wstring ScheduledTaskName() {
  // The folder is in the system's code page, as the file calls give it;
  // the scheduler takes UTF-16.
  std::wstring folder = PathText(ProgramDir());
  if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  for (wchar_t& c : folder)
    if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) c = L'_';
  return L"Murivo " + folder;
}

std::wstring RepetitionDuration(int64_t minutes) {
  minutes = std::clamp<int64_t>(minutes, 1, MaxRepetitionMinutes);
  const int64_t days = minutes / 1440, hours = minutes % 1440 / 60, rest = minutes % 60;
  std::string text = "P";
  if (days) text += std::to_string(days) + "D";
  if (hours || rest) text += "T";
  if (hours) text += std::to_string(hours) + "H";
  if (rest) text += std::to_string(rest) + "M";
  // ASCII alone (the wide number conversion would bring the C library's
  // wide printf into the program).
  return std::wstring(text.begin(), text.end());
}

std::wstring ScheduledTaskXml(const std::wstring& user, TaskRepetition repetition) {
  const std::wstring folder = PathText(ProgramDir());
  const std::wstring who = XmlEscaped(user);
  // The day's start repeats at the given interval with no end (no
  // Duration), so that the scheduler starts the run every interval from
  // noon on, and a run that finds no change due ends at once. The unlock's
  // trigger has none: every unlock would begin one more pattern that never
  // ends.
  const std::wstring repeats =
      repetition && *repetition > 0 ? L"      <Repetition>\r\n"
                                      L"        <Interval>" + RepetitionDuration(*repetition) + L"</Interval>\r\n"
                                      L"        <StopAtDurationEnd>false</StopAtDurationEnd>\r\n"
                                      L"      </Repetition>\r\n"
                                    : L"";
  // Version 1.2 is what Windows Vista reads. The day's trigger starts at
  // noon of a day long past and repeats daily; StartWhenAvailable runs a
  // start missed in sleep on waking. A start while a run still goes is
  // dropped, and a run that hangs on a box nobody answers ends after an
  // hour.
  return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
         L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n"
         L"  <RegistrationInfo>\r\n"
         L"    <Author>Murivo</Author>\r\n"
         L"    <Description>Murivo: смена фонового изображения после спящего режима</Description>\r\n"
         L"  </RegistrationInfo>\r\n"
         L"  <Triggers>\r\n"
         L"    <SessionStateChangeTrigger>\r\n"
         L"      <StateChange>SessionUnlock</StateChange>\r\n"
         L"      <UserId>" + who + L"</UserId>\r\n"
         L"    </SessionStateChangeTrigger>\r\n"
         L"    <CalendarTrigger>\r\n"
         L"      <StartBoundary>2000-01-01T12:00:00</StartBoundary>\r\n" +
         repeats +
         L"      <ScheduleByDay>\r\n"
         L"        <DaysInterval>1</DaysInterval>\r\n"
         L"      </ScheduleByDay>\r\n"
         L"    </CalendarTrigger>\r\n"
         L"  </Triggers>\r\n"
         L"  <Principals>\r\n"
         L"    <Principal id=\"Author\">\r\n"
         L"      <UserId>" + who + L"</UserId>\r\n"
         L"      <LogonType>InteractiveToken</LogonType>\r\n"
         L"      <RunLevel>LeastPrivilege</RunLevel>\r\n"
         L"    </Principal>\r\n"
         L"  </Principals>\r\n"
         L"  <Settings>\r\n"
         L"    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\r\n"
         L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\r\n"
         L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\r\n"
         L"    <StartWhenAvailable>true</StartWhenAvailable>\r\n"
         L"    <ExecutionTimeLimit>PT1H</ExecutionTimeLimit>\r\n"
         L"    <Enabled>true</Enabled>\r\n"
         L"  </Settings>\r\n"
         L"  <Actions Context=\"Author\">\r\n"
         L"    <Exec>\r\n"
         L"      <Command>\"" + XmlEscaped(folder) + L"Murivo.exe\"</Command>\r\n"
         L"      <Arguments>-t</Arguments>\r\n"
         L"    </Exec>\r\n"
         L"  </Actions>\r\n"
         L"</Task>\r\n";
}

bool TaskSchedulerPresent() {
  ComApartment com;
  ComPtr<ITaskService> service;
  return ConnectTaskService(service.Put()) != REGDB_E_CLASSNOTREG;
}

bool ScheduledTaskRegistered() {
  ComApartment com;
  try {
    ComPtr<ITaskFolder> folder;
    OpenRootFolder(folder);
    ComPtr<IRegisteredTask> task;
    return SUCCEEDED(folder->GetTask(Bstr(ScheduledTaskName()).Get(), task.Put()));
  } catch (const TaskSchedulerError&) {
    return false;  // unreachable: the box shows the task as off
  }
}

void CheckTaskScheduler() {
  ComApartment com;
  ComPtr<ITaskFolder> folder;
  OpenRootFolder(folder);
}

void RegisterScheduledTask(TaskRepetition repetition) {
  ComApartment com;
  ComPtr<ITaskFolder> folder;
  OpenRootFolder(folder);
  ComPtr<IRegisteredTask> task;
  VARIANT none = {};  // the principal of the definition, no password
  Check(folder->RegisterTask(Bstr(ScheduledTaskName()).Get(), Bstr(ScheduledTaskXml(UserName(), repetition)).Get(),
                             TASK_CREATE_OR_UPDATE, none, none, TASK_LOGON_INTERACTIVE_TOKEN, none, task.Put()));
}

void RemoveScheduledTask() {
  ComApartment com;
  ComPtr<ITaskFolder> folder;
  OpenRootFolder(folder);
  const HRESULT result = folder->DeleteTask(Bstr(ScheduledTaskName()).Get(), 0);
  if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND))
    return;  // not registered: nothing to remove
  Check(result);
}
