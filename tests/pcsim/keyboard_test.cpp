// The BIOS keyboard fed by a key script: what AH=01h sees, what AH=00h
// takes, waiting in virtual time, and the end of the script.
#include <gtest/gtest.h>

#include <string>

#include "guest.h"

namespace pcsim::testing {
namespace {

MachineConfig withKeys(std::string_view script) {
  MachineConfig c = smallBudget(5'000'000);
  c.keys = parseKeyScript(script);
  return c;
}

struct PeekCase {
  std::string keys;
  std::string console;
  Outcome outcome;
};

class KeyBuffer : public ::testing::TestWithParam<PeekCase> {};

// keypeek: looks twice, takes one key, looks again.
TEST_P(KeyBuffer, LookingLeavesTheKeyAndReadingTakesIt) {
  const RunResult r = runGuest("keypeek", {}, withKeys(GetParam().keys));
  EXPECT_EQ(r.outcome, GetParam().outcome) << r.message;
  EXPECT_EQ(r.console, GetParam().console);
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeyBuffer,
                         ::testing::Values(PeekCase{"a", "aaa-", Outcome::Exited},
                                           PeekCase{"a,b", "aaab", Outcome::Exited},
                                           // Not yet typed when looked at; the read waits for it.
                                           PeekCase{"a@1s", "--a-", Outcome::Exited},
                                           PeekCase{"", "--", Outcome::WaitingForKey}));

TEST(Keyboard, WaitingAdvancesVirtualTimeToTheKey) {
  const RunResult r = runGuest("keyread", {}, withKeys("a@2s,b@3.5s"));
  EXPECT_EQ(r.outcome, Outcome::WaitingForKey) << r.message;
  EXPECT_EQ(r.console, "ab");
  EXPECT_GE(r.seconds, 3.5);
  EXPECT_LT(r.seconds, 3.51);
  // Waiting is idle time, not executed instructions.
  EXPECT_LT(r.instructions, 100000u);
}

TEST(Keyboard, TicksAndTheProgramsHookRunWhileItWaitsForAKey) {
  const RunResult r = runGuest("keywait", {}, withKeys("k@2s"));
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 'k');
  // 2 s at 18.2065 ticks a second: 36 ticks, the 37th comes at 2.032 s.
  EXPECT_EQ(r.console, "0024");
  EXPECT_TRUE(r.changedVectors.empty());
}

TEST(Keyboard, KeyEndsTheProgramWithItsCodes) {
  const RunResult r = runGuest("keyread", {}, withKeys("x,q"));
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.console, "xq");
  EXPECT_EQ(r.exitCode, 0x10);  // the scan code of Q
}

TEST(Keyboard, PressingAKeyContinuesAWaitingProgram) {
  auto m = guestMachine("keyread", {}, withKeys("a"));
  RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::WaitingForKey) << r.message;
  EXPECT_EQ(r.console, "a");
  m->pressKey({'q', 0x10, 0});
  r = m->run();
  EXPECT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.console, "aq");
  EXPECT_TRUE(m->events().contains("key", "read 1071 (INT 16h AH=00h)")) << m->events().dump();
}

TEST(Keyboard, HookedBiosAndDosStillReachTheServicesWhenChainedTo) {
  auto m = guestMachine("chain", {}, withKeys("k"));
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  // The flags of AH=01h come back through PUSHF / CALL FAR / RETF 2.
  // INT 21h through the hook: the INT 16h vector set, the print, two
  // characters from "peek", the two vectors set back. INT 16h: peek, read,
  // peek.
  EXPECT_EQ(r.console, "chained k- 0006 0003");
  EXPECT_TRUE(r.changedVectors.empty());
}

}  // namespace
}  // namespace pcsim::testing
