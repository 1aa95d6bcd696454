// The scheduled task: the run with the argument -t, registered in the
// user's own Task Scheduler (2.0, Windows Vista and later) for a computer
// that sleeps and wakes instead of logging off. It starts at the user's
// unlock of the workstation and every day at noon (on waking, when the
// computer slept then), only while the user is logged on, with the user's
// own rights; for an interval of hours or minutes the day's start repeats
// at the interval, so that the change comes while the user works. Its name
// holds the program's folder, so every copy has its own and a copy that
// moved does not count the old folder's as its own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>
#include <optional>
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

// How often the day's start repeats, in minutes: nothing (or 0 and less)
// for no repetition, the start at noon alone; past 31 days, the
// scheduler's bound, every 31 days.
using TaskRepetition = std::optional<int64_t>;

// The interval of a repetition as the scheduler's XML spells a duration:
// "PT30M", "PT1H30M", "P1DT2H", "P31D".
std::wstring RepetitionDuration(int64_t minutes);

// The task's definition for `user`: the two triggers (the day's with its
// repetition, where there is one), the interactive logon,
// "<program folder>Murivo.exe" in quotes with the argument -t.
std::wstring ScheduledTaskXml(const std::wstring& user, TaskRepetition repetition);

// False where the system has no Task Scheduler 2.0 (Windows XP).
bool TaskSchedulerPresent();

// Whether this copy's task is registered; false also when the scheduler
// cannot be reached.
bool ScheduledTaskRegistered();

// Throws TaskSchedulerError when the scheduler cannot be reached.
void CheckTaskScheduler();

// Registers this copy's task for the calling user, replacing one of the
// same name. Throws TaskSchedulerError.
void RegisterScheduledTask(TaskRepetition repetition);

// Removes this copy's task; one that is not there is no failure. Throws
// TaskSchedulerError.
void RemoveScheduledTask();
