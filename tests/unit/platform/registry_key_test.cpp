#include "core/platform/registry_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Each case works in a key of its own under the user's Software key,
// named for the case (the cases run side by side in one prefix), made for
// it and removed after it.

namespace {

const char kScratchParent[] = "Software\\Murivo unit tests";

// The bytes of a UTF-16 text, its terminating zero not included.
std::string Utf16Bytes(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

struct Stored {
  DWORD type = REG_NONE;
  std::string bytes;
};

class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::string(kScratchParent) + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());  // left by an earlier run, if any
    ASSERT_EQ(key_.Create(HKEY_CURRENT_USER, path_.c_str(), KEY_QUERY_VALUE | KEY_SET_VALUE), ERROR_SUCCESS);
    ASSERT_TRUE(key_);
  }
  void TearDown() override {
    key_.Reset();
    RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str());
  }

  // A value stored as a program of any kind may store it: its type and its
  // bytes, as they are.
  void StoreRaw(const wchar_t* name, DWORD type, const std::string& bytes) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // The value's type and bytes as stored; none when it is missing.
  std::optional<Stored> ReadRaw(const wchar_t* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return std::nullopt;
    Stored stored;
    DWORD size = 0;
    std::optional<Stored> result;
    if (RegQueryValueExW(key, name, nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
      stored.bytes.assign(size, '\0');
      if (RegQueryValueExW(key, name, nullptr, &stored.type, reinterpret_cast<BYTE*>(stored.bytes.data()), &size) ==
          ERROR_SUCCESS) {
        stored.bytes.resize(size);
        result = stored;
      }
    }
    RegCloseKey(key);
    return result;
  }

  std::string path_;
  RegistryKey key_;
};

// Longer than the first buffer the read tries (256 characters), and with
// letters of the code page and beyond it.
const std::wstring kLongWide = std::wstring(3000, L'\u0444') + L" \u4E2D " + std::wstring(2000, L'x');
const std::string kLongNarrow = std::string(3000, '\xF4') + " ? " + std::string(2000, 'x');

struct ReadCase {
  const char* what;
  DWORD type;
  std::string bytes;                  // as stored, in UTF-16 for the string types
  std::optional<std::wstring> wide;   // what QueryString(L"...") gives
  std::optional<std::string> narrow;  // what QueryString("...") gives, in code page 1251
  StoredAs accepted = StoredAs::String;
};

TEST_F(RegistryKeyTest, ReadsAStringOfAnyLengthUpToItsFirstZero) {
  ASSERT_EQ(GetACP(), 1251u);
  const ReadCase cases[] = {
      {"a path", REG_SZ, Utf16Bytes(std::wstring(L"C:\\\u0424\u043E\u0442\u043E\\a.bmp") + L'\0'),
       L"C:\\\u0424\u043E\u0442\u043E\\a.bmp", "C:\\Фото\\a.bmp"},
      {"empty, its zero stored", REG_SZ, Utf16Bytes(std::wstring(1, L'\0')), L"", ""},
      {"empty, no byte stored", REG_SZ, "", L"", ""},
      {"long, beyond the first buffer", REG_SZ, Utf16Bytes(kLongWide + L'\0'), kLongWide, kLongNarrow},
      {"stored without its zero", REG_SZ, Utf16Bytes(L"abc"), L"abc", "abc"},
      {"a zero inside", REG_SZ, Utf16Bytes(std::wstring(L"ab\0cd\0", 6)), L"ab", "ab"},
      {"a text to expand", REG_EXPAND_SZ, Utf16Bytes(std::wstring(L"%WINDIR%\\a.bmp") + L'\0'), L"%WINDIR%\\a.bmp",
       "%WINDIR%\\a.bmp"},
      {"a number", REG_DWORD, std::string("abc\0", 4), std::nullopt, std::nullopt},
      {"binary bytes", REG_BINARY, Utf16Bytes(std::wstring(L"abc") + L'\0'), std::nullopt, std::nullopt},
      {"a number, any type taken", REG_DWORD, std::string("abc\0", 4), L"\u6261c", "abc", StoredAs::Any},
      {"binary bytes, any type taken", REG_BINARY, std::string("abc\0", 4), L"\u6261c", "abc", StoredAs::Any},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRaw(L"Value", c.type, c.bytes);
    EXPECT_EQ(key_.QueryString(L"Value", c.accepted), c.wide);
    EXPECT_EQ(key_.QueryString("Value", c.accepted), c.narrow);
  }
}

TEST_F(RegistryKeyTest, ReadsNothingWhereThereIsNoValueOrNoKey) {
  EXPECT_EQ(key_.QueryString("Missing"), std::nullopt);
  EXPECT_EQ(key_.QueryString(L"Missing", StoredAs::Any), std::nullopt);
  EXPECT_FALSE(key_.HasValue("Missing"));
  const RegistryKey none;
  EXPECT_EQ(none.QueryString("Value"), std::nullopt);
  EXPECT_FALSE(none.HasValue("Value"));
  EXPECT_EQ(none.SetString("Value", "text"), ERROR_INVALID_HANDLE);
  EXPECT_EQ(none.DeleteValue("Value"), ERROR_INVALID_HANDLE);
  RegistryKey missing;
  EXPECT_EQ(missing.Open(HKEY_CURRENT_USER, (path_ + "\\no such key").c_str(), KEY_QUERY_VALUE),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(missing);
}

TEST_F(RegistryKeyTest, WritesAStringWithItsZero) {
  const struct {
    const char* what;
    std::wstring text;
  } cases[] = {{"a path", L"C:\\\u0424\u043E\u0442\u043E\\a.bmp"}, {"empty", L""}, {"long", kLongWide}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(key_.SetString(L"Value", c.text), ERROR_SUCCESS);
    const std::optional<Stored> stored = ReadRaw(L"Value");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored->bytes, Utf16Bytes(c.text + L'\0'));
  }
  // The narrow form stores the text of the code page, turned into UTF-16
  // by the system.
  ASSERT_EQ(key_.SetString("Narrow", "C:\\Фото\\a.bmp"), ERROR_SUCCESS);
  const std::optional<Stored> narrow = ReadRaw(L"Narrow");
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(narrow->bytes, Utf16Bytes(std::wstring(L"C:\\\u0424\u043E\u0442\u043E\\a.bmp") + L'\0'));
  EXPECT_TRUE(key_.HasValue("Narrow"));
  EXPECT_EQ(key_.DeleteValue("Narrow"), ERROR_SUCCESS);
  EXPECT_FALSE(key_.HasValue("Narrow"));
  EXPECT_EQ(ReadRaw(L"Narrow"), std::nullopt);
}

TEST_F(RegistryKeyTest, OwnsTheKeyAnOutParameterPutsInIt) {
  RegistryKey other;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, other.Put()),
            ERROR_SUCCESS);
  ASSERT_TRUE(other);
  ASSERT_EQ(other.SetString("Put", "held"), ERROR_SUCCESS);
  EXPECT_EQ(key_.QueryString("Put"), "held");
  // Moved, the key goes with its new owner; the old one holds none.
  RegistryKey moved = std::move(other);
  EXPECT_FALSE(other);
  EXPECT_EQ(moved.QueryString("Put"), "held");
  // Put again closes the key held before the slot is handed out.
  HKEY* slot = moved.Put();
  EXPECT_EQ(*slot, nullptr);
  EXPECT_FALSE(moved);
}

}  // namespace
