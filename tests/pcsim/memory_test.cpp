// Memory and ports: writes where a program may not write are flagged (and
// the machine survives them), port writes are logged by register.
#include <gtest/gtest.h>

#include <string>

#include "guest.h"

namespace pcsim::testing {
namespace {

TEST(StrayWrites, AreFlaggedWhereAProgramHasNoBusiness) {
  auto m = guestMachine("scribble");
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.strayWrites, 3u) << m->events().dump();
  EXPECT_TRUE(m->events().contains("stray-write", "00600h <- 11h at 1000:")) << m->events().dump();
  EXPECT_TRUE(m->events().contains("stray-write", "F0000h <- 22h")) << m->events().dump();
  EXPECT_TRUE(m->events().contains("stray-write", "read-only memory")) << m->events().dump();
  EXPECT_TRUE(m->events().contains("stray-write", "9F000h <- 33h")) << m->events().dump();
  // RAM takes the stray write; ROM does not.
  EXPECT_EQ(m->peek(0x600), 0x11);
  EXPECT_EQ(m->peek(0xF0000), 0xFF);
  EXPECT_EQ(m->peek(0xB8000), 'A');
}

TEST(StrayWrites, WritingAllOverMemoryIsCountedAndSurvived) {
  const RunResult r = runGuest("scribble", "1", smallBudget(5'000'000));
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  // 14 segments of 64 KB from 2000h to F000h; the two in the video window
  // belong to the card.
  EXPECT_EQ(r.strayWrites, 12u * 65536);
  // 14 REP STOSW of 32768 words each, counted by iteration.
  EXPECT_GT(r.instructions, 14u * 32768);
  EXPECT_LT(r.instructions, 14u * 32768 + 200);
}

TEST(Addressing, EveryBpAndEbpBasedFormUsesTheStackSegment) {
  auto m = guestMachine("stackaddr");
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.strayWrites, 0u) << m->events().dump();
  const uint32_t stack = m->programSegment() * 16u + 0xE000;
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(m->peek(stack + i), 0x11 * (i + 1)) << "byte " << i;
}

TEST(Ports, WritesAreLoggedByRegisterAndWideWritesSplit) {
  auto m = guestMachine("ports");
  const RunResult r = m->run();
  ASSERT_EQ(r.outcome, Outcome::Exited) << r.message;
  EXPECT_EQ(r.exitCode, 0x0E);  // the data register read back
  std::vector<std::string> ports;
  for (const Event& e : m->events().of("port")) ports.push_back(e.text);
  const std::vector<std::string> expected{
      "port 3D4 <- 0A (CRTC index)",       "port 3D5 <- 20 (CRTC register 0A)", "port 3D4 <- 0F (CRTC index)",
      "port 3D5 <- 0E (CRTC register 0F)", "port 0043 <- 36 (no device)",
  };
  EXPECT_EQ(ports, expected);
}

}  // namespace
}  // namespace pcsim::testing
