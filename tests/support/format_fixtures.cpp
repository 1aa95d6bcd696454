#include "support/format_fixtures.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/temp_folder.h"

std::string FormatFixture(const std::string& name) { return FixturePath("formats\\" + name); }

Pixels FormatReference(const std::string& name) {
  Pixels p = ParseBmp(ReadBytes(FormatFixture(name + ".ref.bmp"))).pixels;
  EXPECT_EQ(p.problem, "") << name;
  return p;
}

Failure FailureThrownBy(const std::function<void()>& body) {
  return FailureOf(body).value_or(Failure(FailureKind::Other, "no failure", nullptr));
}

std::string KindOf(const Failure& failure) {
  if (failure.Kind() == FailureKind::Other && failure.Message() == "no failure") return "none";
  return FailureKindName(failure.Kind());
}
