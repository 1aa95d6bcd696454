// For its life, the shell opens web and mail links with a recorder instead
// of a browser or a mail program, so a test sees what a program asked the
// shell to open. The prefix's associations are put back afterwards.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

class ShellOpenRecorder {
 public:
  ShellOpenRecorder();
  ~ShellOpenRecorder();
  ShellOpenRecorder(const ShellOpenRecorder&) = delete;
  ShellOpenRecorder& operator=(const ShellOpenRecorder&) = delete;

  // The targets opened so far, in order.
  std::vector<std::string> Targets() const;
  // Waits until at least count targets were opened; false on time-out.
  bool WaitFor(size_t count, DWORD timeoutMs = 10000) const;

 private:
  struct Saved {
    std::string protocol;
    std::optional<std::wstring> command;
  };
  std::vector<Saved> saved_;
  TempFolder folder_;
};
