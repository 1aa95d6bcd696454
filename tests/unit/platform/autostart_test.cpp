#include "core/platform/autostart.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "support/system_seam.h"
#include "support/test_groups.h"

// These cases write the Run keys of the test's Wine prefix, the same keys a
// user's Windows reads at logon; whatever they find there is put back.
// Under Wine every key may be written, so the user without administrator
// rights is played by DenyMachineRunKeyWritesForTests.

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunKeyW[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kNameW[] = L"WinMurivo";

struct StoredValue {
  DWORD type = 0;
  std::string bytes;  // as stored, raw
};

std::optional<StoredValue> ReadRaw(HKEY root) {
  HKEY key;
  if (RegOpenKeyExW(root, kRunKeyW, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
  StoredValue value;
  DWORD size = 0;
  std::optional<StoredValue> result;
  if (RegQueryValueExW(key, kNameW, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.bytes.assign(size, '\0');
    if (RegQueryValueExW(key, kNameW, nullptr, &value.type, reinterpret_cast<BYTE*>(value.bytes.data()), &size) ==
        ERROR_SUCCESS) {
      value.bytes.resize(size);
      result = value;
    }
  }
  RegCloseKey(key);
  return result;
}

void WriteRaw(HKEY root, const std::optional<StoredValue>& value) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(root, kRunKeyW, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
  if (value)
    RegSetValueExW(key, kNameW, 0, value->type, reinterpret_cast<const BYTE*>(value->bytes.data()),
                   static_cast<DWORD>(value->bytes.size()));
  else
    RegDeleteValueW(key, kNameW);
  RegCloseKey(key);
}

// The entry as the system will read it: a string value turned from UTF-16
// into Windows-1251, its terminating zero included when it was stored.
std::optional<std::string> Entry(HKEY root) {
  const auto raw = ReadRaw(root);
  if (!raw) return std::nullopt;
  EXPECT_EQ(raw->type, static_cast<DWORD>(REG_SZ));
  const auto* wide = reinterpret_cast<const wchar_t*>(raw->bytes.data());
  const int chars = static_cast<int>(raw->bytes.size() / sizeof(wchar_t));
  std::string text(static_cast<size_t>(WideCharToMultiByte(1251, 0, wide, chars, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(1251, 0, wide, chars, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
  return text;
}

// Someone else's entry, written the way any program would.
void WriteForeign(HKEY root, const std::string& text) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(root, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, "WinMurivo", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
}

class Autostart : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMachine_ = ReadRaw(HKEY_LOCAL_MACHINE);
    savedUser_ = ReadRaw(HKEY_CURRENT_USER);
    WriteRaw(HKEY_LOCAL_MACHINE, std::nullopt);
    WriteRaw(HKEY_CURRENT_USER, std::nullopt);
    SetProgramDirForTests(kFolder);
  }
  void TearDown() override {
    DenyMachineRunKeyWritesForTests(false);
    SetProgramDirForTests("");
    WriteRaw(HKEY_LOCAL_MACHINE, savedMachine_);
    WriteRaw(HKEY_CURRENT_USER, savedUser_);
  }

  static constexpr char kFolder[] = "C:\\Program Files\\Мои картинки\\";
  static constexpr char kCommand[] = "\"C:\\Program Files\\Мои картинки\\Murivo.exe\" -w";
  std::optional<StoredValue> savedMachine_, savedUser_;
};

}  // namespace

GROUPED_SUITE(kRunsAlone, Autostart);

TEST_F(Autostart, WritesTheQuotedCommandForAFolderWithBlanksAndCyrillicLetters) {
  EXPECT_EQ(AutostartCommand(), kCommand);
  EXPECT_FALSE(AutostartRegistered());

  SetAutostart(true);
  EXPECT_EQ(Entry(HKEY_CURRENT_USER), std::string(kCommand) + '\0');
  EXPECT_EQ(Entry(HKEY_LOCAL_MACHINE), std::nullopt) << "the user's own entry, not every user's";
  EXPECT_TRUE(AutostartRegistered());

  SetAutostart(true);  // again: simply written again
  EXPECT_EQ(Entry(HKEY_CURRENT_USER), std::string(kCommand) + '\0');

  SetAutostart(false);
  EXPECT_EQ(Entry(HKEY_CURRENT_USER), std::nullopt);
  EXPECT_FALSE(AutostartRegistered());

  SetAutostart(false);  // nothing there: nothing changes
  EXPECT_EQ(Entry(HKEY_LOCAL_MACHINE), std::nullopt);
  EXPECT_EQ(Entry(HKEY_CURRENT_USER), std::nullopt);
}

TEST_F(Autostart, AnyNonEmptyEntryCountsWhoeverWroteItAndAnEmptyOneDoesNot) {
  struct Case {
    const char* machine;  // null: no value
    const char* user;
    bool registered;
  } cases[] = {
      {"notepad.exe", nullptr, true}, {nullptr, "x", true},    {"", nullptr, false},
      {nullptr, "", false},           {"", "", false},         {"", "\"D:\\Old\\Murivo.exe\" -w", true},
  };
  for (const Case& c : cases) {
    WriteRaw(HKEY_LOCAL_MACHINE, std::nullopt);
    WriteRaw(HKEY_CURRENT_USER, std::nullopt);
    if (c.machine) WriteForeign(HKEY_LOCAL_MACHINE, c.machine);
    if (c.user) WriteForeign(HKEY_CURRENT_USER, c.user);
    EXPECT_EQ(AutostartRegistered(), c.registered)
        << "machine " << (c.machine ? c.machine : "(none)") << ", user " << (c.user ? c.user : "(none)");
  }
}

TEST_F(Autostart, ADeepProgramFolderStillGetsAWorkingEntry) {
  // 200 characters of folder: the command is far longer than 127 bytes.
  std::string folder = "C:\\";
  while (folder.size() < 199) folder += "Картинки\\";
  folder.resize(199);
  folder += "\\";
  SetProgramDirForTests(folder);
  SetAutostart(true);
  EXPECT_EQ(Entry(HKEY_CURRENT_USER), "\"" + folder + "Murivo.exe\" -w" + '\0');
  EXPECT_TRUE(AutostartRegistered());

  WriteRaw(HKEY_CURRENT_USER, std::nullopt);
  WriteForeign(HKEY_LOCAL_MACHINE, std::string(5000, 'x'));
  EXPECT_TRUE(AutostartRegistered());
}

// Only the user's own key is written, and never beside an entry the
// machine's key already holds (an earlier version's, or an administrator's):
// one entry, one run at logon. Off removes the entry from both keys, as far
// as the user may write them.
TEST_F(Autostart, OneEntryAtMostAndOnlyTheUsersOwnIsWritten) {
  const std::string old = "\"D:\\Old place\\Murivo.exe\" -w", command = std::string(kCommand) + '\0';
  std::string upper = kCommand;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    const char* what;
    const char* machine;  // before; null: no value
    const char* user;
    bool machineDenied;   // a user without administrator rights
    bool on;
    std::optional<std::string> machineAfter, userAfter;
  } cases[] = {
      {"on, nothing there", nullptr, nullptr, false, true, std::nullopt, command},
      {"on, an old entry of the user's", nullptr, old.c_str(), false, true, std::nullopt, command},
      {"on, the machine's key holds this copy's", kCommand, nullptr, false, true, command, std::nullopt},
      {"on, the machine's key holds this copy's, no right to it", kCommand, nullptr, true, true, command,
       std::nullopt},
      {"on, the machine's key holds this copy's, the user's an old one", kCommand, old.c_str(), false, true, command,
       std::nullopt},
      {"on, the machine's key holds this copy's in other capitals", upper.c_str(), nullptr, false, true, upper + '\0',
       std::nullopt},
      // The folder has moved: the entry left in the machine's key starts
      // nothing, and may be beyond the user's rights to remove.
      {"on, the machine's key names another folder", old.c_str(), nullptr, false, true, old + '\0', command},
      {"on, the machine's key names another folder, no right to it", old.c_str(), nullptr, true, true, old + '\0',
       command},
      {"on, both hold an old one", old.c_str(), old.c_str(), false, true, old + '\0', command},
      {"on, without the right to the machine's key", nullptr, nullptr, true, true, std::nullopt, command},
      {"on, an empty value in the machine's key", "", nullptr, false, true, std::string(1, '\0'), command},
      {"off, both hold one", old.c_str(), old.c_str(), false, false, std::nullopt, std::nullopt},
      {"off, no right to the machine's key", old.c_str(), old.c_str(), true, false, old + '\0', std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(HKEY_LOCAL_MACHINE, std::nullopt);
    WriteRaw(HKEY_CURRENT_USER, std::nullopt);
    if (c.machine) WriteForeign(HKEY_LOCAL_MACHINE, c.machine);
    if (c.user) WriteForeign(HKEY_CURRENT_USER, c.user);
    DenyMachineRunKeyWritesForTests(c.machineDenied);
    SetAutostart(c.on);
    DenyMachineRunKeyWritesForTests(false);
    EXPECT_EQ(Entry(HKEY_LOCAL_MACHINE), c.machineAfter);
    EXPECT_EQ(Entry(HKEY_CURRENT_USER), c.userAfter);
    EXPECT_EQ(AutostartRegistered(), c.on || (c.machineAfter && *c.machineAfter != std::string(1, '\0')));
  }
}
