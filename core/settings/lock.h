// The window-less runs of one program folder take turns with its files.
#pragma once

#include <string>

#include "core/platform/win_handles.h"

// Held by a window-less run from before it reads the settings file until it
// has saved its change and installed the wallpaper. Runs started together
// in one logon session (two autostart entries, a double click) wait for
// each other's turn: each reads what the one before saved, so one run
// makes the change that is due and the others find none due, and no run
// meets another's save or wallpaper halfway. The turn is a named mutex of
// the folder, known by the folder's identity on its volume, which every
// spelling of its path shares; one left by a run that was killed passes
// on all the same. Where the folder cannot be opened to be known, no turn
// is taken and the run goes on alone, as it must then fail or succeed
// with its files anyway.
class SettingsLock {
 public:
  // Whether a run waits for the turn or goes without it while another run
  // has it (the scheduled run, which must never work beside another).
  enum class Wait { UntilFree, NotAtAll };

  // folder: the program's folder, with its final backslash.
  explicit SettingsLock(const std::string& folder, Wait wait = Wait::UntilFree);
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  // The turn is this run's: false where none could be taken, and with
  // Wait::NotAtAll while another run has it.
  bool Held() const { return held_; }

 private:
  MutexHandle mutex_;
  bool held_ = false;
};

// The name of the folder's turn: the same for every path of one folder,
// different for two folders; empty when the folder cannot be opened.
std::string SettingsLockName(const std::string& folder);
