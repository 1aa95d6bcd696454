#include "core/platform/system_seam.h"

#include <initguid.h>
#include <taskschd.h>
#include <wincodec.h>

#include "core/platform/display_depth.h"
#include "core/platform/module_path.h"
#include "core/platform/display_monitors.h"
#include "core/platform/system_library.h"

BOOL WriteFileSlice(HANDLE file, const void* data, DWORD size, DWORD* written) {
  return WriteFile(file, data, size, written, nullptr);
}

LONG OpenMachineKeyForWriting(const char* subKey, RegistryKey& key) {
  return key.Open(HKEY_LOCAL_MACHINE, subKey, KEY_ALL_ACCESS);
}

std::string ExecutableFolder() {
  const std::string path = ModulePath(nullptr);
  return path.substr(0, path.rfind('\\') + 1);  // an executable's path always has a folder
}

int NextDraw1024(std::mt19937& engine) {
  // 1024 divides 2^32: the low ten bits of the engine's output are uniform.
  return static_cast<int>(engine() & 1023u);
}

HRESULT CreateTaskService(ITaskService** service) {
  *service = nullptr;
  static const auto create = SystemFunction<decltype(&CoCreateInstance)>("ole32.dll", "CoCreateInstance");
  if (!create) return REGDB_E_CLASSNOTREG;
  const HRESULT hr = create(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskService),
                            reinterpret_cast<void**>(service));
  if (FAILED(hr)) *service = nullptr;
  return hr;
}

HRESULT CreateImagingFactory(IWICImagingFactory** factory) {
  *factory = nullptr;
  static const auto create = SystemFunction<decltype(&CoCreateInstance)>("ole32.dll", "CoCreateInstance");
  if (!create) return REGDB_E_CLASSNOTREG;
  // The first version's factory, which every system since XP SP3 has.
  const HRESULT hr = create(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                            reinterpret_cast<void**>(factory));
  if (FAILED(hr)) *factory = nullptr;
  return hr;
}

std::vector<MonitorArea> Monitors() { return EnumeratedMonitorAreas(); }

BOOL ReportedWindowsVersion(OSVERSIONINFOA* version) {
  version->dwOSVersionInfoSize = sizeof *version;
  return GetVersionExA(version);
}

int DisplayBitsPerPixel() { return InformationContextBitsPerPixel(); }
