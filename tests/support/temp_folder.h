// A fresh folder under the system's temporary folder, removed with all its
// content when the owner goes; and small file and date helpers for fixtures.
#pragma once

#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // With its final backslash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
// The ANSI code page's text in UTF-16.
std::wstring Wide(const std::string& ansi);
// A text of that code page in UTF-16: Wide(1251, text) for the program's
// own texts, as the screen must show them whatever the system's code page.
std::wstring Wide(unsigned codePage, const std::string& text);
// Writes a file at any length of path and with any name, by the wide calls
// (the "\\?\" prefix added).
void WriteBytesWide(const std::wstring& path, const std::string& bytes);
// Makes the file name in folders of 'd's under folder, so that its whole
// path is exactly length characters; its path. Longer than the ANSI calls
// take from MAX_PATH (260) on: it is made by the wide ones.
std::string FileAtLength(const std::string& folder, size_t length, const std::string& name);
std::string ReadBytes(const std::string& path);  // empty when missing
bool PathExists(const std::string& path);
// Sets a file's last-write time to the given local date.
void SetFileDate(const std::string& path, int year, int month, int day);
// The day number the program gives today's local date.
int TodayDayNumber();

// The names that a folder holds (files and folders), sorted; for checks
// that nothing else was left there.
std::vector<std::string> FolderEntries(const std::string& folder);
