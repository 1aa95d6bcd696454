// Linked into the test programs in place of core/platform/system_seam.cpp.
#include "support/system_seam.h"

#include <windows.h>

#include <initguid.h>
#include <taskschd.h>
#include <wincodec.h>

#include <algorithm>

#include "core/platform/display_depth.h"
#include "core/platform/module_path.h"
#include "core/platform/display_monitors.h"
#include "core/platform/system_seam.h"

namespace {
std::optional<uint64_t> diskSpace;
bool machineWritesDenied = false;
std::string programDir;
DrawSource drawSource = nullptr;
TaskSchedulerForTests taskScheduler = TaskSchedulerForTests::System;
ImagingComponentForTests imagingComponent = ImagingComponentForTests::System;
std::optional<std::vector<MonitorArea>> monitors;
std::optional<WindowsVersionForTests> windowsVersion;
std::optional<int> screenDepth;
int screenDepthAsks = 0;
}  // namespace

void SetDiskSpaceForTests(std::optional<uint64_t> bytes) { diskSpace = bytes; }

void DenyMachineRunKeyWritesForTests(bool deny) { machineWritesDenied = deny; }

void SetProgramDirForTests(const std::string& folder) { programDir = folder; }

void SetDrawSource(DrawSource source) { drawSource = source; }

void SetTaskSchedulerForTests(TaskSchedulerForTests scheduler) { taskScheduler = scheduler; }

void SetImagingComponentForTests(ImagingComponentForTests component) { imagingComponent = component; }

void SetMonitorsForTests(std::optional<std::vector<MonitorArea>> areas) { monitors = std::move(areas); }

void SetWindowsVersionForTests(std::optional<WindowsVersionForTests> version) { windowsVersion = version; }

BOOL WriteFileSlice(HANDLE file, const void* data, DWORD size, DWORD* written) {
  if (!diskSpace) return WriteFile(file, data, size, written, nullptr);
  const DWORD fits = static_cast<DWORD>(std::min<uint64_t>(size, *diskSpace));
  *written = 0;
  if (fits > 0 && !WriteFile(file, data, fits, written, nullptr)) return FALSE;
  *diskSpace -= *written;
  if (fits < size) {
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  return TRUE;
}

LONG OpenMachineKeyForWriting(const char* subKey, RegistryKey& key) {
  key.Reset();
  if (machineWritesDenied) return ERROR_ACCESS_DENIED;
  return key.Open(HKEY_LOCAL_MACHINE, subKey, KEY_ALL_ACCESS);
}

std::string ExecutableFolder() {
  if (!programDir.empty()) return programDir;
  const std::string path = ModulePath(nullptr);
  return path.substr(0, path.rfind('\\') + 1);
}

int NextDraw1024(std::mt19937& engine) {
  if (drawSource) return drawSource();
  return static_cast<int>(engine() & 1023u);
}

HRESULT CreateTaskService(ITaskService** service) {
  *service = nullptr;
  if (taskScheduler == TaskSchedulerForTests::MissingAsOnXp) return REGDB_E_CLASSNOTREG;
  // A stopped service refuses the connection; to its callers the two are
  // one failure.
  if (taskScheduler == TaskSchedulerForTests::Stopped) return SCHED_E_SERVICE_NOT_RUNNING;
  const HRESULT hr = CoCreateInstance(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskService),
                                      reinterpret_cast<void**>(service));
  if (FAILED(hr)) *service = nullptr;
  return hr;
}

HRESULT CreateImagingFactory(IWICImagingFactory** factory) {
  *factory = nullptr;
  if (imagingComponent == ImagingComponentForTests::Missing) return REGDB_E_CLASSNOTREG;
  const HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory));
  if (FAILED(hr)) *factory = nullptr;
  return hr;
}

std::vector<MonitorArea> Monitors() { return monitors ? *monitors : EnumeratedMonitorAreas(); }

BOOL ReportedWindowsVersion(OSVERSIONINFOA* version) {
  version->dwOSVersionInfoSize = sizeof *version;
  if (!windowsVersion) return GetVersionExA(version);
  *version = {};
  version->dwOSVersionInfoSize = sizeof *version;
  version->dwMajorVersion = windowsVersion->major;
  version->dwMinorVersion = windowsVersion->minor;
  version->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return TRUE;
}

void SetScreenDepthForTests(std::optional<int> bits) {
  screenDepth = bits;
  screenDepthAsks = 0;
}

int ScreenDepthAsksForTests() { return screenDepthAsks; }

int DisplayBitsPerPixel() {
  ++screenDepthAsks;
  return screenDepth ? *screenDepth : InformationContextBitsPerPixel();
}
