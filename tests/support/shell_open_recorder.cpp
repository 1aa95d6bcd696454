#include "support/shell_open_recorder.h"

#include <stdexcept>

#include "support/fixtures.h"
#include "support/temp_folder.h"

namespace {

const char* const kProtocols[] = {"http", "https", "mailto"};

std::wstring CommandKey(const std::string& protocol) {
  return L"Software\\Classes\\" + Wide(protocol) + L"\\shell\\open\\command";
}

std::optional<std::wstring> ReadCommand(const std::string& protocol) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, CommandKey(protocol).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  wchar_t text[2048] = {};
  DWORD size = sizeof text - sizeof(wchar_t);
  DWORD type = 0;
  const LONG rc = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  return std::wstring(text);
}

void WriteCommand(const std::string& protocol, const std::optional<std::wstring>& command) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, CommandKey(protocol).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot write the open command of " + protocol);
  if (command)
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command->c_str()),
                   static_cast<DWORD>((command->size() + 1) * sizeof(wchar_t)));
  else
    RegDeleteValueW(key, nullptr);
  RegCloseKey(key);
}

}  // namespace

ShellOpenRecorder::ShellOpenRecorder() {
  // The machine's classes: under Wine the shell reads these for a link.
  const std::wstring command = L"\"" + Wide(WindowsPathOf(MURIVO_URL_RECORDER)) + L"\" \"%1\"";
  for (const char* protocol : kProtocols) {
    saved_.push_back({protocol, ReadCommand(protocol)});
    WriteCommand(protocol, command);
  }
  SetEnvironmentVariableA("MURIVO_URL_LOG", (folder_ / "targets.txt").c_str());
}

ShellOpenRecorder::~ShellOpenRecorder() {
  SetEnvironmentVariableA("MURIVO_URL_LOG", nullptr);
  for (const Saved& saved : saved_) {
    try {
      WriteCommand(saved.protocol, saved.command);
    } catch (const std::exception&) {
      // Nothing more can be done for the prefix from a destructor.
    }
  }
}

std::vector<std::string> ShellOpenRecorder::Targets() const {
  const std::string log = ReadBytes(folder_ / "targets.txt");
  std::vector<std::string> targets;
  size_t start = 0;
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    targets.push_back(log.substr(start, end - start));
  return targets;
}

bool ShellOpenRecorder::WaitFor(size_t count, DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  while (Targets().size() < count) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}
