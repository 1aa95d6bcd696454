// What the tests of the settings file and of its recovery share: a fresh
// rotation state and a program folder of its own for each case, and the
// files the program writes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rotation/session.h"
#include "support/settings_text.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

// Each case gets a fresh state and a program folder of its own.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramDirForTests(folder_.Path()); }
  void TearDown() override { SetProgramDirForTests(""); }
  std::string Ini() const { return folder_ / "MV.ini"; }
  // The case's own run: its rotation and settings file.
  RotationSession session_;
  // The settings file and all it may have beside it: the temporary file,
  // the damaged copies.
  void RemoveSettingsFiles() const {
    for (const std::string& name : FolderEntries(folder_.Path()))
      if (name.rfind("MV.ini", 0) == 0) DeleteFileA((folder_ / name).c_str());
  }
  // An existing picture, so the missing-picture sweep stays quiet.
  std::string Picture(const std::string& name) {
    WriteBytes(folder_ / name, "BM");
    return folder_ / name;
  }

  TempFolder folder_;
};

// A whole file as the program writes it, with `count` entries.
inline std::string Written(int count, const std::string& name = "C:\\pics\\a.jpg") {
  return SettingsText({.frequence = 0,
                       .names = std::vector<std::string>(static_cast<size_t>(count), name),
                       .shown = std::string(static_cast<size_t>(count), '0')});
}
