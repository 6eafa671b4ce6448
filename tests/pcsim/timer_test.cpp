// The timer: ticks at 18.2065 Hz of virtual time through INT 8 and the
// program's INT 1Ch hook, HLT skipping idle time, the BIOS tick count,
// interrupt shadows, and vectors given back or not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "guest.h"
#include "pcsim/clock.h"

namespace pcsim::testing {
namespace {

constexpr double TickSeconds = VirtualClock::TickSeconds;

struct TickCase {
  int ticks;
  bool halt;
  uint32_t rate = DefaultInstructionsPerSecond;
};

class TimerTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(TimerTicks, ComeAtTheTimerRateOfVirtualTime) {
  const TickCase c = GetParam();
  const std::string tail = std::to_string(c.ticks) + (c.halt ? " 1" : " 0");
  MachineConfig config;
  config.instructionsPerSecond = c.rate;
  const RunResult r = runGuest("ticks", tail, config);
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, c.ticks & 0xFF);
  char bios[8];
  std::snprintf(bios, sizeof bios, "%04X", c.ticks);
  EXPECT_EQ(r.console, bios);  // the BIOS counted the same ticks
  EXPECT_NEAR(r.seconds, c.ticks * TickSeconds, 0.002);
  if (c.halt) {
    EXPECT_LT(r.instructions, 50u * c.ticks + 1000);  // the wait itself is idle
  } else {
    EXPECT_NEAR(static_cast<double>(r.instructions), r.seconds * c.rate, 100);
  }
  EXPECT_TRUE(r.changedVectors.empty());
}

INSTANTIATE_TEST_SUITE_P(Waits, TimerTicks,
                         ::testing::Values(TickCase{1, true}, TickCase{18, true}, TickCase{91, true},
                                           TickCase{18, false}, TickCase{40, false, 1'000'000}));

struct VectorCase {
  const char* tail;
  bool restored;
  const char* how;
};

class TickVector : public ::testing::TestWithParam<VectorCase> {};

TEST_P(TickVector, ChangesAreLoggedAndAnUnrestoredHookIsSeen) {
  auto m = guestMachine("ticks", GetParam().tail);
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_TRUE(m->events().contains("vector", GetParam().how)) << m->events().dump();
  EXPECT_TRUE(m->events().contains("vector", "INT 1Ch <- 1000:")) << m->events().dump();
  if (GetParam().restored) {
    EXPECT_TRUE(r.changedVectors.empty());
    EXPECT_TRUE(m->events().contains("vector", "INT 1Ch <- F000:E01C")) << m->events().dump();
    EXPECT_TRUE(m->events().contains("run", "vectors changed: none")) << m->events().dump();
  } else {
    EXPECT_EQ(r.changedVectors, std::vector<int>{0x1C});
    EXPECT_EQ(m->vector(0x1C).segment, m->programSegment());
    EXPECT_TRUE(m->events().contains("run", "vectors changed: 1Ch")) << m->events().dump();
  }
  EXPECT_EQ(r.strayWrites, 0u);
}

INSTANTIATE_TEST_SUITE_P(Hooks, TickVector,
                         ::testing::Values(VectorCase{"3 1 0 0", true, "INT 21h AH=25h"},
                                           VectorCase{"3 1 1 0", false, "INT 21h AH=25h"},
                                           VectorCase{"3 1 0 1", true, "direct write"},
                                           VectorCase{"3 1 1 1", false, "direct write"}));

class InterruptShadow : public ::testing::TestWithParam<const char*> {};

TEST_P(InterruptShadow, NoTickComesRightBehindMovSsOrSti) {
  MachineConfig c;
  c.instructionsPerSecond = 200'000;  // where ticks land matters, not how often
  const RunResult r = runGuest("shadow", GetParam(), c);
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  ASSERT_EQ(r.console.size(), 9u) << r.console;
  EXPECT_EQ(r.console.substr(0, 4), "0000") << "ticks taken inside the shadow";
  // Ticks do come right behind the shadowed instruction's successor.
  EXPECT_NE(r.console.substr(5), "0000");
  EXPECT_EQ(r.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Shadows, InterruptShadow, ::testing::Values("0", "1"));

TEST(Timer, TicksWaitWhileInterruptsAreDisabledAndOnlyOneIsKept) {
  MachineConfig c;
  c.instructionsPerSecond = 1'000'000;  // the loop with interrupts off: about 5 s
  const RunResult r = runGuest("cli", {}, c);
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  // The interrupt controller holds one request; it is taken after STI and
  // the instruction behind it. The ticks during the loop are lost.
  EXPECT_EQ(r.console, "0001 0001");
  EXPECT_GT(r.seconds, 5.0);
}

struct EoiCase {
  const char* tail;
  Outcome outcome;
  int minTicks, maxTicks;
};

class EndOfInterrupt : public ::testing::TestWithParam<EoiCase> {};

TEST_P(EndOfInterrupt, AnUnendedTimerInterruptHoldsOffTheNext) {
  MachineConfig c;
  c.instructionsPerSecond = 1'000'000;  // the wait: about 1.3 s, 23 ticks
  const RunResult r = runGuest("eoi", GetParam().tail, c);
  ASSERT_EQ(r.outcome, GetParam().outcome) << r.message;
  if (r.outcome != Outcome::Exited) {
    EXPECT_NE(r.message.find("halted with the timer interrupt disabled"), std::string::npos) << r.message;
    return;
  }
  const long ticks = std::stol(r.console, nullptr, 16);
  EXPECT_GE(ticks, GetParam().minTicks);
  EXPECT_LE(ticks, GetParam().maxTicks);
}

INSTANTIATE_TEST_SUITE_P(Handlers, EndOfInterrupt,
                         ::testing::Values(EoiCase{"0", Outcome::Exited, 1, 1}, EoiCase{"1", Outcome::Exited, 22, 25},
                                           EoiCase{"2", Outcome::Fault, 0, 0}));

TEST(Timer, BiosReportsDeviceAndTimeOfDayWithMidnightRollover) {
  auto m = guestMachine("bios");
  // Two ticks before midnight: the first halt ends the day.
  const uint32_t ticks = 0x1800AF;
  for (int i = 0; i < 4; ++i) m->poke(0x46C + i, static_cast<uint8_t>(ticks >> (8 * i)));
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  // Equipment (floppy, 80x25 colour), 640 KB, DOS 5.0, mode 3 with 80
  // columns, the card's ROM, AT model byte, open bus; then the time twice.
  EXPECT_EQ(r.console, "0021 0280 0005 5003 54 FC FF 0000 0001 01 0000 0001 00 ");
}

}  // namespace
}  // namespace pcsim::testing
