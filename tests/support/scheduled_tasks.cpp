#include "support/scheduled_tasks.h"

#include <windows.h>
#include <taskschd.h>

#include <stdexcept>

namespace {

struct Com {
  Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~Com() { CoUninitialize(); }
};

template <class T>
struct Ptr {
  T* p = nullptr;
  ~Ptr() {
    if (p) p->Release();
  }
};

struct Str {
  BSTR b;
  explicit Str(const std::wstring& s) : b(SysAllocString(s.c_str())) {}
  ~Str() { SysFreeString(b); }
};

void Ok(HRESULT hr, const char* what) {
  if (FAILED(hr)) throw std::runtime_error(std::string(what) + " failed: " + std::to_string(static_cast<long>(hr)));
}

void Root(Ptr<ITaskService>& service, Ptr<ITaskFolder>& folder) {
  Ok(CoCreateInstance(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskService),
                      reinterpret_cast<void**>(&service.p)),
     "CoCreateInstance");
  VARIANT none = {};
  Ok(service.p->Connect(none, none, none, none), "Connect");
  Ok(service.p->GetFolder(Str(L"\\").b, &folder.p), "GetFolder");
}

}  // namespace

std::optional<std::wstring> RegisteredTaskXml(const std::wstring& name) {
  Com com;
  Ptr<ITaskService> service;
  Ptr<ITaskFolder> folder;
  Root(service, folder);
  Ptr<IRegisteredTask> task;
  if (FAILED(folder.p->GetTask(Str(name).b, &task.p))) return std::nullopt;
  BSTR xml = nullptr;
  Ok(task.p->get_Xml(&xml), "get_Xml");
  std::wstring text(xml, SysStringLen(xml));
  SysFreeString(xml);
  return text;
}

void RegisterTaskXml(const std::wstring& name, const std::wstring& xml) {
  Com com;
  Ptr<ITaskService> service;
  Ptr<ITaskFolder> folder;
  Root(service, folder);
  Ptr<IRegisteredTask> task;
  VARIANT none = {};
  Ok(folder.p->RegisterTask(Str(name).b, Str(xml).b, TASK_CREATE_OR_UPDATE, none, none,
                            TASK_LOGON_INTERACTIVE_TOKEN, none, &task.p),
     "RegisterTask");
}

void DeleteTask(const std::wstring& name) {
  Com com;
  Ptr<ITaskService> service;
  Ptr<ITaskFolder> folder;
  Root(service, folder);
  folder.p->DeleteTask(Str(name).b, 0);  // a task that is not there is as wanted
}

std::wstring CurrentUserName() {
  wchar_t name[257];
  DWORD size = 257;
  if (!GetUserNameW(name, &size)) throw std::runtime_error("GetUserNameW failed");
  return name;
}

std::vector<std::wstring> XmlElements(const std::wstring& xml, const std::wstring& tag) {
  std::vector<std::wstring> found;
  const std::wstring open = L"<" + tag + L">", close = L"</" + tag + L">";
  for (size_t at = xml.find(open); at != std::wstring::npos; at = xml.find(open, at + 1)) {
    const size_t start = at + open.size();
    const size_t end = xml.find(close, start);
    if (end == std::wstring::npos) break;
    found.push_back(xml.substr(start, end - start));
  }
  return found;
}

std::wstring TaskNameOfFolder(const std::string& folder) {
  std::string name = "Murivo " + folder.substr(0, folder.size() - 1);
  for (char& c : name)
    if (c == '\\' || c == ':') c = '_';
  return std::wstring(name.begin(), name.end());  // the test's folders are ASCII
}
