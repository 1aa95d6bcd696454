#include "support/test_groups.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A test's mark (file and line), or a suite's (suite).
struct Mark {
  const char* file;
  int line;
  const char* suite;
  unsigned groups;
};

// Filled while the test program's statics are made, before main.
std::vector<Mark>& Marks() {
  static std::vector<Mark> marks;
  return marks;
}

struct NamedGroup {
  const char* name;
  TestGroup group;
};
constexpr NamedGroup kGroupNames[] = {
    {"alone", kRunsAlone}, {"cp1252", kAlsoUnderCodePage1252}, {"boxes", kShowsBoxes}};

bool Carries(const Mark& mark, const testing::TestInfo& test) {
  if (mark.suite) {
    // "Table/MissingPictures" is an instantiation of the suite MissingPictures.
    const std::string name = test.test_suite_name(), suite = mark.suite;
    return name == suite || name.ends_with("/" + suite);
  }
  return test.line() == mark.line && test.file() && std::strcmp(test.file(), mark.file) == 0;
}

// Every test of the program.
std::vector<const testing::TestInfo*> AllTests() {
  std::vector<const testing::TestInfo*> tests;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) tests.push_back(suite.GetTestInfo(t));
  }
  return tests;
}

// The groups named in "alone&cp1252"; 0 with `problem` set for a name
// that is none.
unsigned ParseGroups(const std::string& names, std::string& problem) {
  unsigned groups = 0;
  size_t at = 0;
  for (;;) {
    const size_t end = names.find('&', at);
    const std::string name = names.substr(at, end == std::string::npos ? std::string::npos : end - at);
    unsigned found = 0;
    for (const NamedGroup& known : kGroupNames)
      if (name == known.name) found = known.group;
    if (!found && name != "none") {
      problem = "no test group is named \"" + name + "\"";
      return 0;
    }
    groups |= found;
    if (end == std::string::npos) return groups;
    at = end + 1;
  }
}

std::string Names(unsigned groups) {
  std::string names;
  for (const NamedGroup& known : kGroupNames)
    if (groups & known.group) names += (names.empty() ? "" : "&") + std::string(known.name);
  return names.empty() ? "none" : names;
}

}  // namespace

bool MarkTestGroups(const char* file, int line, unsigned groups) {
  Marks().push_back({file, line, nullptr, groups});
  return true;
}

bool MarkSuiteGroups(const char* suite, unsigned groups) {
  Marks().push_back({nullptr, 0, suite, groups});
  return true;
}

unsigned GroupsOf(const testing::TestInfo& test) {
  unsigned groups = 0;
  for (const Mark& mark : Marks())
    if (Carries(mark, test)) groups |= mark.groups;
  return groups;
}

std::string ExpandGroupFilter(const std::string& filter, std::string& problem) {
  const std::vector<const testing::TestInfo*> tests = AllTests();
  for (const Mark& mark : Marks()) {
    bool carried = false;
    for (const testing::TestInfo* test : tests) carried = carried || Carries(mark, *test);
    if (!carried) {
      problem = "the test groups marked " +
                (mark.suite ? "for the suite " + std::string(mark.suite)
                            : "at " + std::string(mark.file) + ":" + std::to_string(mark.line)) +
                " belong to no test";
      return {};
    }
  }
  std::string expanded;
  size_t at = 0;
  for (;;) {
    // Patterns end at ':', and at the '-' that begins the negative ones.
    const size_t end = filter.find_first_of(":-", at);
    const std::string pattern = filter.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!pattern.empty() && pattern[0] == '@') {
      const unsigned groups = ParseGroups(pattern.substr(1), problem);
      if (!problem.empty()) return {};
      // The pattern itself stays: it matches no test, so a group of no
      // tests selects none rather than all.
      expanded += pattern;
      for (const testing::TestInfo* test : tests)
        if (groups && (GroupsOf(*test) & groups) == groups)
          expanded += ":" + std::string(test->test_suite_name()) + "." + test->name();
    } else {
      expanded += pattern;
    }
    if (end == std::string::npos) return expanded;
    expanded += filter[end];
    at = end + 1;
  }
}

void TestGroupCheck::OnTestStart(const testing::TestInfo& test) {
  char value[256] = {};
  const DWORD length = GetEnvironmentVariableA("MURIVO_TEST_GROUPS", value, sizeof value);
  if (length == 0 || length >= sizeof value) return;
  std::string problem;
  const unsigned found = ParseGroups(value, problem), marked = GroupsOf(test);
  // Found under a group it does not carry, or run with others though it
  // must run alone or hold the screen.
  const unsigned held = kRunsAlone | kShowsBoxes;
  if (!problem.empty() || (found & marked) != found || (marked & held & ~found) != 0)
    ADD_FAILURE() << "CTest found this test under the groups \"" << value << "\", its marks are \"" << Names(marked)
                  << "\"" << (problem.empty() ? "" : ": " + problem);
}

bool UseTestGroups() {
  std::string problem;
  const std::string filter = ExpandGroupFilter(GTEST_FLAG_GET(filter), problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return false;
  }
  GTEST_FLAG_SET(filter, filter);
  testing::UnitTest::GetInstance()->listeners().Append(new TestGroupCheck);
  return true;
}
