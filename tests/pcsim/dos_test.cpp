#include <gtest/gtest.h>

#include "guest.h"

namespace pcsim::testing {
namespace {

TEST(Dos, PrintsAndExitsWithItsCode) {
  const RunResult r = runGuest("hello");
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 42);
  EXPECT_EQ(r.console, "Hello, DOS\r\n!");
  EXPECT_EQ(r.strayWrites, 0u);
  EXPECT_TRUE(r.changedVectors.empty());
}

TEST(Budget, EndlessLoopEndsWithinTheBudget) {
  const RunResult r = runGuest("spin", {}, smallBudget(100000));
  EXPECT_EQ(r.outcome, Outcome::BudgetExhausted);
  EXPECT_GE(r.instructions, 100000u);
  EXPECT_LT(r.instructions, 100010u);
  EXPECT_NE(r.message.find("budget"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace pcsim::testing
