// The groups of the end-to-end tests as CTest learns them from the test
// program: a filter "@group" names exactly the tests marked with the group,
// and a marked test carries its marks where it runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/test_groups.h"

namespace {

// The patterns of a filter's positive part, and of its negative part.
struct Patterns {
  std::set<std::string> positive, negative;
};

Patterns Split(const std::string& filter) {
  Patterns patterns;
  std::set<std::string>* part = &patterns.positive;
  size_t at = 0;
  for (;;) {
    const size_t end = filter.find_first_of(":-", at);
    part->insert(filter.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return patterns;
    if (filter[end] == '-') part = &patterns.negative;
    at = end + 1;
  }
}

unsigned MarksOfThisTest() { return GroupsOf(*testing::UnitTest::GetInstance()->current_test_info()); }

GROUPED_TEST(kRunsAlone, TestGroups, MarkedToRunAlone) { EXPECT_EQ(MarksOfThisTest(), unsigned{kRunsAlone}); }

GROUPED_TEST(kAlsoUnderCodePage1252, TestGroups, MarkedForCodePage1252) {
  EXPECT_EQ(MarksOfThisTest(), unsigned{kAlsoUnderCodePage1252});
}

GROUPED_TEST(kRunsAlone | kAlsoUnderCodePage1252, TestGroups, MarkedForBoth) {
  EXPECT_EQ(MarksOfThisTest(), unsigned{kRunsAlone | kAlsoUnderCodePage1252});
}

// A suite's mark reaches each of its tests, and adds to a test's own.
GROUPED_SUITE(kAlsoUnderCodePage1252, TestGroupsOfASuite);

TEST(TestGroupsOfASuite, CarriesTheSuitesGroup) { EXPECT_EQ(MarksOfThisTest(), unsigned{kAlsoUnderCodePage1252}); }

GROUPED_TEST(kRunsAlone, TestGroupsOfASuite, AddsItsOwnGroup) {
  EXPECT_EQ(MarksOfThisTest(), unsigned{kRunsAlone | kAlsoUnderCodePage1252});
}

TEST(TestGroups, AFilterOfAGroupNamesTheTestsMarkedWithItAndNoOthers) {
  EXPECT_EQ(MarksOfThisTest(), 0u);
  const std::string alone = "TestGroups.MarkedToRunAlone", cp1252 = "TestGroups.MarkedForCodePage1252",
                    both = "TestGroups.MarkedForBoth", ofTheSuite = "TestGroupsOfASuite.CarriesTheSuitesGroup",
                    alsoItsOwn = "TestGroupsOfASuite.AddsItsOwnGroup";
  const struct {
    const char* filter;
    std::set<std::string> positive, negative;  // of the tests of this file
  } cases[] = {
      {"@alone", {alone, both, alsoItsOwn}, {}},
      {"@cp1252", {cp1252, both, ofTheSuite, alsoItsOwn}, {}},
      {"@alone&cp1252", {both, alsoItsOwn}, {}},
      {"-@alone", {}, {alone, both, alsoItsOwn}},
      {"@cp1252-@alone", {cp1252, both, ofTheSuite, alsoItsOwn}, {alone, both, alsoItsOwn}},
      {"TestGroups.*:-TestGroups.MarkedForBoth", {"TestGroups.*"}, {both}},
      {"@boxes", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    std::string problem;
    const Patterns expanded = Split(ExpandGroupFilter(c.filter, problem));
    EXPECT_EQ(problem, "");
    Patterns ours;
    for (const std::string& pattern : expanded.positive)
      if (pattern.rfind("TestGroups", 0) == 0) ours.positive.insert(pattern);
    for (const std::string& pattern : expanded.negative)
      if (pattern.rfind("TestGroups", 0) == 0) ours.negative.insert(pattern);
    EXPECT_EQ(ours.positive, c.positive);
    EXPECT_EQ(ours.negative, c.negative);
    // A group of no tests still selects none: its own pattern stays.
    const std::string head = std::string(c.filter).substr(0, std::string(c.filter).find_first_of(":-"));
    if (!head.empty()) {
      EXPECT_EQ(expanded.positive.count(head), 1u);
    }
  }
}

TEST(TestGroups, AGroupOfNoKnownNameIsAProblem) {
  std::string problem;
  EXPECT_EQ(ExpandGroupFilter("@alone:@later", problem), "");
  EXPECT_EQ(problem, "no test group is named \"later\"");
}

}  // namespace
