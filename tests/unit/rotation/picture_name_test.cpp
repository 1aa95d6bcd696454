#include "core/rotation/picture_name.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "support/test_groups.h"

namespace {

// The short (8.3) form of an existing path, in ASCII as the system gives
// it.
std::string ShortForm(const std::wstring& path) {
  wchar_t alias[MAX_PATH] = {};
  const DWORD got = GetShortPathNameW(path.c_str(), alias, MAX_PATH);
  if (got == 0 || got >= MAX_PATH) return {};
  return std::string(alias, alias + got);
}

}  // namespace

GROUPED_SUITE(kAlsoUnderCodePage1252, PictureName);

// The full name is shown while the short name the list holds names its
// file; a file renamed since, or a full name that names another file,
// falls back to the short name, as does a device.
TEST(PictureName, IsTheFullNameWhileBothNameTheSameFile) {
  TempFolder folder;
  const std::wstring sunset = Wide(folder.Path()) + L"日本の夕日.jpg", other = Wide(folder.Path()) + L"海辺.jpg";
  WriteBytesWide(sunset, "a picture");
  WriteBytesWide(other, "another");
  const std::string alias = ShortForm(sunset);
  ASSERT_FALSE(alias.empty());
  ASSERT_EQ(alias.find_first_of("\x80\xFF"), std::string::npos);
  const std::wstring aliasText = Wide(alias);

  EXPECT_TRUE(PictureName({alias, false, sunset}) == sunset);
  EXPECT_TRUE(PictureName({alias, true}) == aliasText) << "no full name kept";
  EXPECT_TRUE(PictureName({alias, false, other}) == aliasText) << "another file's name";
  const Picture gone{"C:\\nowhere\\GONE~1.JPG", false, L"C:\\nowhere\\日本.jpg"};
  EXPECT_TRUE(PictureName(gone) == L"C:\\nowhere\\GONE~1.JPG");
  EXPECT_TRUE(PictureName({"NUL", false, L"\\\\.\\NUL"}) == L"NUL");

  const std::wstring renamed = Wide(folder.Path()) + L"夕日.jpg";
  ASSERT_TRUE(MoveFileW(sunset.c_str(), renamed.c_str()));
  EXPECT_TRUE(PictureName({alias, false, sunset}) == aliasText) << "renamed meanwhile";
}
