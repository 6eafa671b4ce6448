// Looking at the machine at moments of virtual time (Machine::watch), and
// the virtual time of events: what frames of a run and its log rest on.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "guest.h"
#include "pcsim/clock.h"

namespace pcsim::testing {
namespace {

constexpr double TickSeconds = VirtualClock::TickSeconds;
constexpr double Every = 0.1;  // seconds between two looks
constexpr int Ticks = 20;      // about 1.1 s of virtual time

class Watch : public ::testing::TestWithParam<bool> {};  // the guest halts between ticks, or spins

// The watcher comes once its moment has come: at once while the program
// runs, at the latest with the next tick while it halts. The run is the
// same as without a watcher.
TEST_P(Watch, ComesAtItsMomentsAndChangesNothing) {
  const bool halt = GetParam();
  const std::string tail = std::to_string(Ticks) + (halt ? " 1" : " 0");
  const RunResult unwatched = runGuest("ticks", tail);

  auto machine = guestMachine("ticks", tail);
  std::vector<std::pair<double, double>> calls;  // (wanted, came)
  double wanted = 0;
  machine->watch(0, [&](double seconds) {
    calls.emplace_back(wanted, seconds);
    wanted = seconds + Every;
    return wanted;
  });
  const RunResult watched = machine->run();
  ASSERT_EQ(watched.outcome, Outcome::Exited) << watched.message;
  EXPECT_EQ(watched.instructions, unwatched.instructions);
  EXPECT_EQ(watched.seconds, unwatched.seconds);
  EXPECT_EQ(watched.console, unwatched.console);
  EXPECT_EQ(watched.exitCode, unwatched.exitCode);

  ASSERT_GE(calls.size(), static_cast<size_t>(Ticks * TickSeconds / (Every + TickSeconds)));
  const double lateness = halt ? TickSeconds : 1.0 / DefaultInstructionsPerSecond * 64;
  for (const auto& [want, came] : calls) {
    EXPECT_GE(came, want - 1e-9);
    EXPECT_LE(came, want + lateness) << "wanted at " << want;
  }
}

INSTANTIATE_TEST_SUITE_P(Guests, Watch, ::testing::Values(false, true),
                         [](const auto& testCase) { return std::string(testCase.param ? "Halting" : "Spinning"); });

TEST(Watch, AWatcherThatWantsNoMoreIsNotCalledAgain) {
  auto machine = guestMachine("ticks", "5 1");
  int calls = 0;
  machine->watch(0.1, [&](double) {
    ++calls;
    return std::numeric_limits<double>::infinity();
  });
  ASSERT_EQ(machine->run().outcome, Outcome::Exited);
  EXPECT_EQ(calls, 1);
}

// Every event carries the virtual time it happened at, in order, the
// end of the run last; a listener hears each as it comes.
TEST(Events, CarryTheirVirtualTimeAndReachTheListener) {
  std::vector<Event> heard;
  MachineConfig config;
  config.eventListener = [&heard](const Event& e) { heard.push_back(e); };
  auto machine = guestMachine("ticks", "10 1", config);
  const RunResult r = machine->run();
  ASSERT_EQ(r.outcome, Outcome::Exited);
  const std::vector<Event>& kept = machine->events().all();
  ASSERT_EQ(heard.size(), kept.size());
  for (size_t i = 1; i < heard.size(); ++i) EXPECT_GE(heard[i].seconds, heard[i - 1].seconds) << heard[i].text;
  EXPECT_EQ(heard.back().category, "run");
  EXPECT_DOUBLE_EQ(heard.back().seconds, r.seconds);
  EXPECT_DOUBLE_EQ(kept.back().seconds, r.seconds);
}

}  // namespace
}  // namespace pcsim::testing
