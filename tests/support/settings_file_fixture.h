// What the tests of the settings file and of its recovery share: a fresh
// rotation state and a program folder of its own for each case, and the
// files the program writes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/rotation/session.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

inline const char kDefault[] = "[MV]\r\nFrequence=1\r\nCount=0\r\nLastChange=0\r\nSelDir=\r\n[Names]\r\n[Were]\r\n";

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
  std::string text = "[MV]\r\nFrequence=0\r\nCount=" + std::to_string(count) + "\r\nLastChange=0\r\n[Names]\r\n";
  for (int i = 1; i <= count; ++i) text += "Name" + std::to_string(i) + "=" + name + "\r\n";
  text += "[Were]\r\n";
  for (int i = 1; i <= count; ++i) text += "Was" + std::to_string(i) + "=0\r\n";
  return text;
}
