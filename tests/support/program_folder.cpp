#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/bmp_reference.h"
#include "support/fixtures.h"

ProgramFolder::ProgramFolder() {
  const std::string built = WindowsPathOf(MURIVO_EXE);
  if (!CopyFileA(built.c_str(), ExePath().c_str(), FALSE))
    throw std::runtime_error("cannot copy " + built + " (error " + std::to_string(GetLastError()) + ")");
}

std::string ProgramFolder::CopyFixture(const std::string& fixture, const std::string& as) const {
  const std::string source = FixturePath(fixture);
  const std::string target = folder_ / (as.empty() ? fixture : as);
  if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
    throw std::runtime_error("cannot copy the fixture " + source + " (error " + std::to_string(GetLastError()) + ")");
  return target;
}

std::string ProgramFolder::AddFile(const std::string& name, const std::string& bytes) const {
  WriteBytes(folder_ / name, bytes);
  return folder_ / name;
}

std::vector<std::string> ProgramFolder::Entries() const { return FolderEntries(Path()); }

std::vector<std::string> AddPictures(const ProgramFolder& folder, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(folder.AddFile(name, TinyBitmap()));
  return paths;
}

FileHandle HoldOpen(const std::string& path, DWORD share) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(static_cast<bool>(file)) << "cannot open " << path;
  return file;
}

uint64_t LastWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}
