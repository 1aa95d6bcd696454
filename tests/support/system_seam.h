// The test programs' stand-ins for the platform calls of core/platform/system_seam.h,
// and their switches. Each switch is off in a new test process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "core/platform/monitor_area.h"

// A full disk: after this many more bytes, every write of the program
// fails as the system's full disk does (code 112), having written what
// still fitted. Nothing means no limit.
void SetDiskSpaceForTests(std::optional<uint64_t> bytes);

// A user without administrator rights: opening the machine's key for
// writing fails with ERROR_ACCESS_DENIED; reading it still works.
void DenyMachineRunKeyWritesForTests(bool deny);

// The program kept in this folder (with its final backslash): where
// ProgramDir() and so "MV.ini" and "Wallpaper.bmp" are. Empty: the test
// program's own folder again.
void SetProgramDirForTests(const std::string& folder);

// Draw1024() answers with the source's values in place of the generator's
// (a known sequence); null: the generator again.
using DrawSource = int (*)();
void SetDrawSource(DrawSource source);

// The Task Scheduler that CreateTaskService meets: the system's own, none
// (as on Windows XP, which has no Task Scheduler 2.0: its class is not
// registered), or a stopped service that refuses the connection.
enum class TaskSchedulerForTests { System, MissingAsOnXp, Stopped };
void SetTaskSchedulerForTests(TaskSchedulerForTests scheduler);

// The Windows Imaging Component as the tests see it: the system's (Wine's,
// with its TIFF and ICO decoders) or none, as on a system without it.
enum class ImagingComponentForTests { System, Missing };
void SetImagingComponentForTests(ImagingComponentForTests component);

// The monitors Monitors() reports, in the system's order, each one's
// rectangle on the virtual screen and whether it is the primary (under
// Wine the desktop has one monitor whatever the X server offers);
// nothing: the system's.
void SetMonitorsForTests(std::optional<std::vector<MonitorArea>> areas);
// A monitor of that size with its top left at (left, top).
inline MonitorArea MonitorAt(int left, int top, int width, int height, bool primary = false) {
  return MonitorArea{RECT{left, top, left + width, top + height}, primary};
}

// The Windows version ReportedWindowsVersion() reports (6.1 is Windows 7,
// 6.2 Windows 8); nothing: the system's (under Wine, the version its
// settings name for the test program).
struct WindowsVersionForTests {
  DWORD major = 0;
  DWORD minor = 0;
};
void SetWindowsVersionForTests(std::optional<WindowsVersionForTests> version);

// The screen's depth DisplayBitsPerPixel() reports (8: a palette screen);
// nothing: the display's. Each call counts the asks from 0 again.
void SetScreenDepthForTests(std::optional<int> bits);
// How often the screen's depth was asked since the last
// SetScreenDepthForTests.
int ScreenDepthAsksForTests();
