#include "core/platform/scheduled_task.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scheduled_tasks.h"
#include "support/system_seam.h"
#include "support/temp_folder.h"

// These cases register tasks in the Task Scheduler of the test's Wine
// prefix, which registers, reads back and deletes them but runs none; each
// case removes what it registered.

namespace {

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class ScheduledTask : public testing::Test {
 protected:
  void TearDown() override {
    SetTaskSchedulerForTests(TaskSchedulerForTests::System);
    SetProgramDirForTests("");
  }
};

TEST_F(ScheduledTask, ItsNameIsTheProgramsAndItsFolders) {
  const struct {
    const char* folder;
    const wchar_t* name;
  } cases[] = {
      {"C:\\Murivo\\", L"Murivo C__Murivo"},
      {"C:\\Users\\Ivan\\AppData\\Local\\Programs\\Murivo\\", L"Murivo C__Users_Ivan_AppData_Local_Programs_Murivo"},
      {"D:\\My Pictures & Co\\Murivo 2\\", L"Murivo D__My Pictures & Co_Murivo 2"},
      {"\\\\server\\share\\murivo\\", L"Murivo __server_share_murivo"},
  };
  for (const auto& c : cases) {
    SetProgramDirForTests(c.folder);
    EXPECT_EQ(ScheduledTaskName(), c.name) << c.folder;
  }
}

// The definition handed to the scheduler, element by element.
TEST_F(ScheduledTask, ItsDefinitionHasTheUserTheTwoTriggersAndThisCopysPath) {
  SetProgramDirForTests("C:\\Tools & <Pictures>\\Murivo\\");
  const std::wstring xml = ScheduledTaskXml(L"PC\\Ivan & Co", std::nullopt);
  EXPECT_EQ(xml.rfind(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0), 0u);
  EXPECT_NE(xml.find(L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"),
            std::wstring::npos);
  const struct {
    const wchar_t* tag;
    std::vector<std::wstring> texts;
  } cases[] = {
      {L"UserId", {L"PC\\Ivan &amp; Co", L"PC\\Ivan &amp; Co"}},  // the unlock's, then the run's
      {L"StateChange", {L"SessionUnlock"}},
      {L"StartBoundary", {L"2000-01-01T12:00:00"}},
      {L"DaysInterval", {L"1"}},
      {L"LogonType", {L"InteractiveToken"}},
      {L"RunLevel", {L"LeastPrivilege"}},
      {L"StartWhenAvailable", {L"true"}},
      {L"MultipleInstancesPolicy", {L"IgnoreNew"}},
      {L"DisallowStartIfOnBatteries", {L"false"}},
      {L"Enabled", {L"true"}},
      {L"Command", {L"\"C:\\Tools &amp; &lt;Pictures&gt;\\Murivo\\Murivo.exe\""}},
      {L"Arguments", {L"-t"}},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlElements(xml, c.tag), c.texts) << Narrow(c.tag);
  EXPECT_EQ(XmlElements(XmlElements(xml, L"Triggers").at(0), L"ScheduleByDay").size(), 1u);
  EXPECT_EQ(XmlElements(XmlElements(xml, L"SessionStateChangeTrigger").at(0), L"UserId").size(), 1u);
}

// Wine 8's scheduler keeps of a registered definition its registration
// information and settings only: it gives back, and stores, an empty
// <Triggers/>, an empty <Principal> and an empty <Exec/>. What it keeps is
// checked here, and on Windows the rest as well; the definition itself is
// checked above.
TEST_F(ScheduledTask, RegisteredItReadsBackThroughTheSchedulerAndRemovedItIsGone) {
  TempFolder copy;
  SetProgramDirForTests(copy.Path());
  const std::wstring name = ScheduledTaskName();
  ASSERT_FALSE(RegisteredTaskXml(name));
  EXPECT_FALSE(ScheduledTaskRegistered());

  RegisterScheduledTask(std::nullopt);
  const std::optional<std::wstring> xml = RegisteredTaskXml(name);
  ASSERT_TRUE(xml);
  EXPECT_EQ(XmlElements(*xml, L"Author"), std::vector<std::wstring>{L"Murivo"});
  EXPECT_EQ(XmlElements(*xml, L"StartWhenAvailable"), std::vector<std::wstring>{L"true"});
  EXPECT_EQ(XmlElements(*xml, L"MultipleInstancesPolicy"), std::vector<std::wstring>{L"IgnoreNew"});
  if (!UnderWine()) {
    const std::wstring user = CurrentUserName();
    EXPECT_EQ(XmlElements(*xml, L"LogonType"), std::vector<std::wstring>{L"InteractiveToken"});
    EXPECT_EQ(XmlElements(*xml, L"StateChange"), std::vector<std::wstring>{L"SessionUnlock"});
    EXPECT_EQ(XmlElements(*xml, L"DaysInterval"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(XmlElements(*xml, L"Command"), std::vector<std::wstring>{L"\"" + Wide(copy.Path()) + L"Murivo.exe\""});
    EXPECT_EQ(XmlElements(*xml, L"Arguments"), std::vector<std::wstring>{L"-t"});
    EXPECT_NE(xml->find(user), std::wstring::npos);
  }
  EXPECT_TRUE(ScheduledTaskRegistered());

  RemoveScheduledTask();
  EXPECT_FALSE(RegisteredTaskXml(name));
  EXPECT_FALSE(ScheduledTaskRegistered());
  RemoveScheduledTask();  // one that is not there: no failure
}

TEST_F(ScheduledTask, EachCopyHasItsOwnAndAMovedCopyNotTheOldOne) {
  TempFolder first, second;
  SetProgramDirForTests(first.Path());
  RegisterScheduledTask(std::nullopt);
  const std::wstring firstName = ScheduledTaskName();

  SetProgramDirForTests(second.Path());  // the same program, moved
  EXPECT_FALSE(ScheduledTaskRegistered());
  RegisterScheduledTask(std::nullopt);
  EXPECT_TRUE(ScheduledTaskRegistered());
  RemoveScheduledTask();
  EXPECT_FALSE(ScheduledTaskRegistered());
  EXPECT_TRUE(RegisteredTaskXml(firstName)) << "the other copy's task stays";

  SetProgramDirForTests(first.Path());
  EXPECT_TRUE(ScheduledTaskRegistered());
  RemoveScheduledTask();
  EXPECT_FALSE(RegisteredTaskXml(firstName));
}

TEST_F(ScheduledTask, NoSchedulerOrAStoppedOneIsAFailureOfItsOwnKind) {
  TempFolder copy;
  SetProgramDirForTests(copy.Path());
  const struct {
    TaskSchedulerForTests scheduler;
    bool present;
    HRESULT result;
  } cases[] = {
      {TaskSchedulerForTests::MissingAsOnXp, false, REGDB_E_CLASSNOTREG},
      {TaskSchedulerForTests::Stopped, true, SCHED_E_SERVICE_NOT_RUNNING},
  };
  for (const auto& c : cases) {
    SetTaskSchedulerForTests(c.scheduler);
    EXPECT_EQ(TaskSchedulerPresent(), c.present);
    EXPECT_FALSE(ScheduledTaskRegistered());
    for (void (*call)() : {CheckTaskScheduler, +[] { RegisterScheduledTask(std::nullopt); }, RemoveScheduledTask}) {
      try {
        call();
        ADD_FAILURE() << "no failure";
      } catch (const TaskSchedulerError& e) {
        EXPECT_EQ(e.Result(), c.result);
      }
    }
  }
  SetTaskSchedulerForTests(TaskSchedulerForTests::System);
  EXPECT_TRUE(TaskSchedulerPresent());
  EXPECT_FALSE(RegisteredTaskXml(ScheduledTaskName()));
}

}  // namespace
