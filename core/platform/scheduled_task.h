// The scheduled task: the run with the argument -t, registered in the
// user's own Task Scheduler (2.0, Windows Vista and later) for a computer
// that sleeps and wakes instead of logging off. It starts at the user's
// unlock of the workstation and every day at noon (on waking, when the
// computer slept then), only while the user is logged on, with the user's
// own rights. Its name holds the program's folder, so every copy has its
// own and a copy that moved does not count the old folder's as its own.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// The scheduler cannot be reached or refuses (a policy, a stopped
// service), with the system's result.
class TaskSchedulerError : public std::exception {
 public:
  explicit TaskSchedulerError(HRESULT result) : result_(result) {}
  const char* what() const noexcept override { return "Task Scheduler error"; }
  HRESULT Result() const { return result_; }

 private:
  HRESULT result_;
};

// "Murivo " and the program's folder without its final backslash, each of
// \ / : * ? " < > | (which a task's name cannot hold) written as _.
std::wstring ScheduledTaskName();

// The task's definition for `user`: the two triggers, the interactive
// logon, "<program folder>Murivo.exe" in quotes with the argument -t.
std::wstring ScheduledTaskXml(const std::wstring& user);

// False where the system has no Task Scheduler 2.0 (Windows XP).
bool TaskSchedulerPresent();

// Whether this copy's task is registered; false also when the scheduler
// cannot be reached.
bool ScheduledTaskRegistered();

// Throws TaskSchedulerError when the scheduler cannot be reached.
void CheckTaskScheduler();

// Registers this copy's task for the calling user, replacing one of the
// same name. Throws TaskSchedulerError.
void RegisterScheduledTask();

// Removes this copy's task; one that is not there is no failure. Throws
// TaskSchedulerError.
void RemoveScheduledTask();
