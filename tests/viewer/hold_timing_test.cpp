// The timed hold counted in timer ticks of the simulated PC: 18 ticks a
// second of "/W", a key under "/KEY" ending the hold at the first tick that
// sees it, and the keys a timed hold leaves in the keyboard buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pcsim/clock.h"
#include "tests/case_names.h"
#include "viewer_run.h"

namespace viewer_test {
namespace {

// Timer ticks that have come by `seconds` of virtual time since power-on.
long ticksBy(double seconds) {
  return static_cast<long>(
      std::floor(seconds * pcsim::VirtualClock::TimerInputHz / static_cast<double>(pcsim::VirtualClock::TickDivisor)));
}

bool someKeyWasRead(const Session& session) { return session.events.find("key: read") != std::string::npos; }

struct TimedCase {
  const char* name;
  const char* tail;
  const char* keyScript;  // typed from the start; "" none
  long endTick;           // the tick at which the hold ends
  int exitCode;
  bool keyRead;  // a key was taken out of the buffer
};

void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name << " [" << c.tail << "]"; }

class TimedHold : public testing::TestWithParam<TimedCase> {};

// A tiny picture is drawn well within the first tick, so the hold begins
// before tick 1 and ends at the tick its countdown runs out; the exit
// follows within the same tick.
TEST_P(TimedHold, EndsAtItsTick) {
  const TimedCase& c = GetParam();
  RunOptions options;
  options.tail = c.tail;
  options.keyScript = c.keyScript;
  options.keyAfterHold = "";
  const Session session =
      runViewer(exeOf(makePicture(16, 8, 4, format::EncodingChoice::RunLength, [](int x, int) { return x; })), options);
  ASSERT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message << "\n" << session.events;
  EXPECT_FALSE(session.held);
  EXPECT_EQ(ticksBy(session.result.seconds), c.endTick) << session.result.seconds << " s";
  EXPECT_EQ(session.result.exitCode, c.exitCode);
  EXPECT_EQ(someKeyWasRead(session), c.keyRead) << session.events;
  EXPECT_EQ(session.tickVectorAfter, session.tickVectorBefore);
  EXPECT_TRUE(session.result.textMode);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Seconds, TimedHold, testing::Values(
    TimedCase{"OneSecondIs18Ticks", " /W1", "", 18, 0, false},
    TimedCase{"ThreeSeconds", " /W3", "", 54, 0, false},
    TimedCase{"LeadingZero", " /W05", "", 90, 0, false},
    TimedCase{"OneDigitAtTheEndOfTheTail", " /W5", "", 90, 0, false},
    TimedCase{"TheLongestHold", " /W99", "", 1782, 0, false},
    TimedCase{"AThirdDigitIsNotRead", " /W123", "", 216, 0, false},
    TimedCase{"ALaterWaitReplacesAnEarlier", " /W9 /W2", "", 36, 0, false},
    TimedCase{"AWaitWithoutDigitsChangesNothing", " /W2 /W", "", 36, 0, false},
    TimedCase{"AWaitWithALetterChangesNothing", " /W2 /Wx", "", 36, 0, false},
    TimedCase{"ZeroIsNoHold", " /W0", "", 0, 0, false},
    TimedCase{"TwoZerosAreNoHold", " /W00", "", 0, 0, false}),
    test_cases::ByName());

// A key at 1 s is seen by tick 19 (1.044 s), the first tick after it.
INSTANTIATE_TEST_SUITE_P(Keys, TimedHold, testing::Values(
    TimedCase{"KeysWithoutKeySwitchStayInTheBuffer", " /W2", "a@0.5s,b@1s", 36, 0, false},
    TimedCase{"KeyEndsAtTheFirstTickAfterIt", " /W5 /KEY", "k@1s", 19, 'k', false},
    TimedCase{"KeyTypedBeforeTheHoldEndsItAtTick1", " /KEY /W5", "z", 1, 'z', false},
    TimedCase{"FunctionKeyEndsItWithZero", " /W5 /KEY", "f1@1s", 19, 0, false},
    TimedCase{"CtrlAGivesOne", " /W5 /KEY", "ctrl-a@1s", 19, 1, false},
    TimedCase{"CtrlBGivesTwo", " /KEY/W5", "ctrl-b@1s", 19, 2, false},
    // "/W5/" takes four characters, so "KEY" is plain text.
    TimedCase{"KeySwitchSwallowedByTheWait", " /W5/KEY", "k@1s", 90, 0, false},
    TimedCase{"KeyAfterTheHoldIsLeft", " /W1 /KEY", "k@2s", 18, 0, false},
    // Tick 18 comes at 0.9887 s: a key just before it is seen by the
    // hold's last tick, one just after it is too late.
    TimedCase{"KeySeenByTheLastTick", " /W1 /KEY", "k@0.98s", 18, 'k', false},
    TimedCase{"KeyJustAfterTheLastTick", " /W1 /KEY", "k@0.99s", 18, 0, false}),
    test_cases::ByName());
// clang-format on

// Without "/W" the viewer waits for a key and takes it out of the buffer.
struct WaitCase {
  const char* name;
  const char* tail;
  const char* keyScript;
  const char* keyAfterHold;
  int exitCode;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name << " [" << c.tail << "]"; }

class WaitForKey : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitForKey, EndsWithTheKeysCharacter) {
  const WaitCase& c = GetParam();
  RunOptions options;
  options.tail = c.tail;
  options.keyScript = c.keyScript;
  options.keyAfterHold = c.keyAfterHold;
  const Session session =
      runViewer(exeOf(makePicture(16, 8, 4, format::EncodingChoice::Raw, [](int x, int) { return x; })), options);
  ASSERT_EQ(session.result.outcome, pcsim::Outcome::Exited) << session.result.message << "\n" << session.events;
  EXPECT_EQ(session.result.exitCode, c.exitCode);
  EXPECT_TRUE(someKeyWasRead(session)) << session.events;
  EXPECT_TRUE(session.result.textMode);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Waits, WaitForKey, testing::Values(
    WaitCase{"CtrlAGivesOne", "", "", "ctrl-a", 1},
    WaitCase{"EnterGivesThirteen", "", "", "enter", 13},
    WaitCase{"CursorKeyGivesZero", "", "", "up", 0},
    WaitCase{"AWaitSwitchWithoutDigits", " /W", "", "w", 'w'},
    WaitCase{"AWaitSwitchWithALetter", " /Wx", "", "e", 'e'},
    WaitCase{"KeyTypedBeforehandIsTaken", " /KEY", "q", "", 'q'}),
    test_cases::ByName());
// clang-format on

}  // namespace
}  // namespace viewer_test
