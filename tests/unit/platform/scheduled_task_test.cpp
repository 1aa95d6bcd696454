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

// For an interval of hours or minutes the day's start repeats at the
// interval without end; the unlock's trigger never repeats, and an
// interval of days (or of 0) asks for no repetition.
TEST_F(ScheduledTask, TheDaysStartRepeatsAtAnIntervalOfHoursOrMinutes) {
  SetProgramDirForTests("C:\\Murivo\\");
  const struct {
    TaskRepetition repetition;
    std::vector<std::wstring> intervals;
  } cases[] = {
      {std::nullopt, {}}, {0, {}}, {-5, {}}, {1, {L"PT1M"}}, {30, {L"PT30M"}}, {90, {L"PT1H30M"}}, {180, {L"PT3H"}},
      {1440, {L"P1D"}}, {1561, {L"P1DT2H1M"}}, {31 * 1440, {L"P31D"}},
      {int64_t{123456789} * 60, {L"P31D"}},  // the scheduler's longest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repetition ? std::to_string(*c.repetition) : "none");
    const std::wstring xml = ScheduledTaskXml(L"PC\\Ivan", c.repetition);
    const std::wstring day = XmlElements(xml, L"CalendarTrigger").at(0);
    EXPECT_EQ(XmlElements(day, L"Interval"), c.intervals);
    EXPECT_EQ(XmlElements(day, L"Repetition").size(), c.intervals.size());
    // No Duration: the pattern goes on indefinitely.
    EXPECT_EQ(XmlElements(day, L"Duration"), std::vector<std::wstring>{});
    EXPECT_EQ(XmlElements(day, L"StopAtDurationEnd"),
              c.intervals.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{L"false"});
    // The schema's order: the start, then the repetition, then the days.
    if (!c.intervals.empty()) {
      EXPECT_LT(day.find(L"<StartBoundary>"), day.find(L"<Repetition>"));
      EXPECT_LT(day.find(L"</Repetition>"), day.find(L"<ScheduleByDay>"));
    }
    EXPECT_EQ(XmlElements(XmlElements(xml, L"SessionStateChangeTrigger").at(0), L"Repetition").size(), 0u);
    // The rest of the definition is the same as without the repetition.
    std::wstring without = xml;
    const size_t from = without.find(L"      <Repetition>");
    if (from != std::wstring::npos) {
      const std::wstring end = L"</Repetition>\r\n";
      without.erase(from, without.find(end) + end.size() - from);
    }
    EXPECT_EQ(without, ScheduledTaskXml(L"PC\\Ivan", std::nullopt));
  }
}

// Registered with a repetition, the task reads back through the scheduler
// (on Windows with its repetition; Wine keeps no triggers, below) and is
// registered again without it when the interval goes back to days.
TEST_F(ScheduledTask, ARepeatingTaskIsRegisteredAndReadBack) {
  TempFolder copy;
  SetProgramDirForTests(copy.Path());
  const std::wstring name = ScheduledTaskName();
  RegisterScheduledTask(90);
  std::optional<std::wstring> xml = RegisteredTaskXml(name);
  ASSERT_TRUE(xml);
  EXPECT_EQ(XmlElements(*xml, L"Author"), std::vector<std::wstring>{L"Murivo"});
  EXPECT_TRUE(ScheduledTaskRegistered());
  if (!UnderWine()) {
    const std::wstring day = XmlElements(*xml, L"CalendarTrigger").at(0);
    EXPECT_EQ(XmlElements(day, L"Interval"), std::vector<std::wstring>{L"PT1H30M"});
    EXPECT_EQ(XmlElements(day, L"Duration"), std::vector<std::wstring>{});
  }
  RegisterScheduledTask(std::nullopt);
  xml = RegisteredTaskXml(name);
  ASSERT_TRUE(xml);
  EXPECT_EQ(XmlElements(*xml, L"Repetition").size(), 0u);
  RemoveScheduledTask();
  EXPECT_FALSE(RegisteredTaskXml(name));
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
