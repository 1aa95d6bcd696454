// The platform calls that the test programs stand in for, so that no switch
// of a test lies on the program's own paths. The program links
// core/platform/system_seam.cpp, which only makes the calls; the tests link a
// substitute of their own that can play a disk that fills up, a user who
// may not write the machine's keys, a program kept in another folder, a
// known sequence of draws, a version of Windows and a palette screen.
#pragma once

#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "core/platform/monitor_area.h"
#include "core/platform/registry_key.h"

struct ITaskService;
struct IWICImagingFactory;

// WriteFile of one slice to a file opened without overlapped I/O: the one
// call through which the program's file writing puts bytes on a disk.
BOOL WriteFileSlice(HANDLE file, const void* data, DWORD size, DWORD* written);

// The machine's key opened with all access (under HKEY_LOCAL_MACHINE)
// into key, which holds none when it fails.
LONG OpenMachineKeyForWriting(const char* subKey, RegistryKey& key);

// The folder of the running executable, with its final backslash.
std::string ExecutableFolder();

// The next integer of 0 to 1023 from the program's generator.
int NextDraw1024(std::mt19937& engine);

// The Task Scheduler 2.0 service object of this machine, made (COM must be
// initialised on the thread), not yet connected. A failed HRESULT
// otherwise: REGDB_E_CLASSNOTREG where the system has no such service
// (Windows XP).
HRESULT CreateTaskService(ITaskService** service);

// The Windows Imaging Component's factory, made (COM must be initialised on
// the thread). A failed HRESULT otherwise: REGDB_E_CLASSNOTREG where the
// system has no such component (Windows XP before SP3).
HRESULT CreateImagingFactory(IWICImagingFactory** factory);

// The monitors of the desktop in the system's order (EnumeratedMonitorAreas
// of core/platform/display_monitors.h); empty where the system names none.
std::vector<MonitorArea> Monitors();

// The Windows version the system reports (GetVersionExA): false where it
// does not say.
BOOL ReportedWindowsVersion(OSVERSIONINFOA* version);

// The screen's bits per pixel (InformationContextBitsPerPixel of
// core/platform/display_depth.h); 0 where the display gives none.
int DisplayBitsPerPixel();
