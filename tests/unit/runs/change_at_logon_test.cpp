#include "core/runs/change_at_logon.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/platform/autostart.h"
#include "core/platform/scheduled_task.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"
#include "support/test_groups.h"

// These cases write the autostart entry of the test's Wine prefix and
// register a task named for a fresh program folder; each removes both.

namespace {

// The user's entry as stored; empty when there is none.
std::string UserEntry() {
  char text[1024] = {};
  DWORD size = sizeof text - 1;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS)
    return {};
  if (RegQueryValueExA(key, "WinMurivo", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
    text[0] = '\0';
  RegCloseKey(key);
  return text;
}

class ChangeAtLogon : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramDirForTests(folder_.Path());
    SetAutostart(false);
  }
  void TearDown() override {
    SetTaskSchedulerForTests(TaskSchedulerForTests::System);
    try {
      RemoveScheduledTask();
    } catch (const TaskSchedulerError&) {
    }
    SetAutostart(false);
    SetProgramDirForTests("");
  }
  TempFolder folder_;
};

}  // namespace

GROUPED_SUITE(kRunsAlone, ChangeAtLogon);

TEST(ChangeAtLogonArg, IsAutostartInAnyLetterCase) {
  for (const char* normalized : {"Autostart", "AUTOSTART", "autostart"}) EXPECT_TRUE(IsChangeAtLogonArg(normalized));
  for (const char* normalized : {"W", "Next", "T", "Autostar", "Autostart ", ""})
    EXPECT_FALSE(IsChangeAtLogonArg(normalized)) << normalized;
}

TEST_F(ChangeAtLogon, WritesTheEntryAndRegistersTheTaskAsTheDialogsCheckedBoxes) {
  TurnOnChangeAtLogon();
  EXPECT_EQ(UserEntry(), AutostartCommand());
  EXPECT_TRUE(ScheduledTaskRegistered());
}

TEST_F(ChangeAtLogon, WithoutAReachableSchedulerTheEntryAlone) {
  for (const TaskSchedulerForTests scheduler : {TaskSchedulerForTests::MissingAsOnXp, TaskSchedulerForTests::Stopped}) {
    SetAutostart(false);
    SetTaskSchedulerForTests(scheduler);
    EXPECT_NO_THROW(TurnOnChangeAtLogon());
    EXPECT_EQ(UserEntry(), AutostartCommand());
    SetTaskSchedulerForTests(TaskSchedulerForTests::System);
    EXPECT_FALSE(ScheduledTaskRegistered());
  }
}
