#include "core/platform/path_names.h"

#include <gtest/gtest.h>

#include <string>

TEST(IsJpegName, TakesEveryJpegExtensionAndAnyNameEndingInJpg) {
  // Ending in jpg, dot or not; or in one of the other names JPEG files
  // carry, after a dot, in any case of their Latin letters.
  const struct {
    const char* path;
    bool jpeg;
  } cases[] = {
      {"x.jpg", true},    {"X.JPG", true},     {"xjpg", true},      {"jpg", true},      {"C:\\Фото\\Море.JpG", true},
      {".jpg", true},     {"x.jpeg", true},    {"C:\\Фото\\закат.JPEG", true},    {".jpeg", true},
      {"x.jpe", true},    {"x.JPE", true},     {"x.jfif", true},    {"x.JfIf", true},   {"a.b\\c.jpeg", true},
      {"xjpeg", false},   {"xjpe", false},     {"xjfif", false},    {"x.jpeg ", true}, {"x.jpeg.bmp", false},
      {"x.peg", false},   {"x.jif", false},    {"x.bmp", false},    {"pg", false},      {"", false},
      {"jpeg\\x", false},
      // The name the system opens: the dots and blanks that end a name are
      // dropped.
      {"x.jpg ", true},   {"ok.jpg.", true},   {"ok.jpg. . ", true}, {"x.jpg.bmp", false}, {"x.bmp...", false},
  };
  for (const auto& c : cases) EXPECT_EQ(path::IsJpegName(c.path), c.jpeg) << '"' << c.path << '"';
}

TEST(OpenedName, DropsTheDotsAndBlanksThatEndThePath) {
  const struct {
    const char* path;
    const char* opened;
  } cases[] = {
      {"ok.jpg.", "ok.jpg"},  {"ok.jpg", "ok.jpg"},      {"ok.jpg . .", "ok.jpg"}, {"C:\\a.b\\c", "C:\\a.b\\c"},
      {" a b ", " a b"},      {"...", ""},               {"", ""},                {"C:\\x\\..", "C:\\x\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(path::OpenedName(c.path), c.opened) << '"' << c.path << '"';
}

TEST(IsDeviceName, TakesTheReservedNamesInAnyFolderAndTheDeviceNamespace) {
  const struct {
    const char* path;
    bool device;
  } cases[] = {
      {"COM1.jpg", true},
      {"C:\\Фото\\com1.JPG", true},
      {"C:\\x\\NUL.bmp", true},
      {"C:\\x\\nul", true},
      {"AUX", true},
      {"aux.tar.gz", true},
      {"LPT1.bmp", true},
      {"lpt9", true},
      {"Con", true},
      {"prn.bmp", true},
      {"COM9", true},
      {"C:\\x\\NUL .bmp", true},
      {"C:\\x\\nul.bmp.", true},
      {"C:\\x\\aux. ", true},
      {"COM1:", true},
      {"C:NUL", true},
      {"C:/x/lpt2.jpg", true},
      {"\\\\.\\PhysicalDrive0", true},
      {"\\\\.\\C:", true},
      {"\\\\?\\GLOBALROOT\\Device\\Null", true},
      {"//./pipe/x.jpg", true},
      {"\\\\?\\C:\\pictures\\sea.bmp", false},
      {"\\\\?\\UNC\\server\\share\\sea.bmp", false},
      {"\\\\server\\share\\sea.bmp", false},
      {"COM0.jpg", false},
      {"COM10.jpg", false},
      {"LPT.bmp", false},
      {"COM1x.jpg", false},
      {"xCOM1.jpg", false},
      {"nul1.bmp", false},
      {"C:\\NUL\\sea.bmp", false},
      {"C:\\x\\connect.bmp", false},
      {"", false},
      {"C:\\x\\sea.bmp", false},
  };
  for (const auto& c : cases) EXPECT_EQ(path::IsDeviceName(c.path), c.device) << '"' << c.path << '"';
}
