// The program's folder of an end-to-end test: a fresh folder with its own
// copy of the freshly built Murivo.exe (MV.ini and Wallpaper.bmp land
// beside it), and the files a test puts there or holds open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/win_handles.h"
#include "support/temp_folder.h"

class ProgramFolder {
 public:
  // A fresh folder holding a copy of the freshly built Murivo.exe.
  ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // With its final backslash.
  const std::string& Path() const { return folder_.Path(); }
  std::string operator/(const std::string& name) const { return folder_ / name; }
  std::string ExePath() const { return folder_ / "Murivo.exe"; }
  std::string IniPath() const { return folder_ / "MV.ini"; }
  std::string WallpaperPath() const { return folder_ / "Wallpaper.bmp"; }
  // The current folder of every run: somewhere else, so that a file the
  // program wrote relative to it would not pass for one beside the program.
  const std::string& WorkingDir() const { return elsewhere_.Path(); }

  void WriteIni(const std::string& content) const { WriteBytes(IniPath(), content); }
  std::string ReadIni() const { return ReadBytes(IniPath()); }
  // A fixture picture copied in, under its own name or as `as`; the copy's
  // path.
  std::string CopyFixture(const std::string& fixture, const std::string& as = {}) const;
  // A file of the test's own; its path.
  std::string AddFile(const std::string& name, const std::string& bytes) const;
  // The names in the folder (files and folders), sorted.
  std::vector<std::string> Entries() const;

 private:
  TempFolder folder_;
  TempFolder elsewhere_;
};

// Tiny bitmaps of the given names in the program's folder; their paths.
std::vector<std::string> AddPictures(const ProgramFolder& folder, const std::vector<std::string>& names);

// A handle on a file, held by the test process as another program (a
// viewer, a backup tool) would hold it, sharing what `share` allows.
FileHandle HoldOpen(const std::string& path, DWORD share);

// A file's last-write time, 0 when it cannot be read.
uint64_t LastWriteTime(const std::string& path);
