// A fixed share of the guest fuzzer's runs in the ordinary test suite (and
// so under the sanitizers in their build): seeds 1..128 go round every
// card 8 times; each must keep the machine within its bounds.
#include <gtest/gtest.h>

#include <utility>

#include "card_run.h"

namespace fuzz_guest {
namespace {

TEST(CardProgramming, RandomProgramsKeepTheMachineInItsBounds) {
  for (std::uint64_t seed = 1; seed <= 128; ++seed) {
    const CardProgram program = randomCardProgram(seed);
    const CardVerdict v = runCardProgram(program);
    std::string faults;
    for (const std::string& f : v.faults) faults += f + " ";
    EXPECT_TRUE(v.faults.empty()) << "seed " << seed << " on " << program.adapter << ": " << faults << "(" << v.detail
                                  << ")";
  }
}

// Zero characters a row (a 0 in CRTC register 1 after mode 6): the run's
// recording and screenshot take a screen of no width as a black dot, on
// every card with a 6845 (once a crash in the recording).
TEST(CardProgramming, AScreenOfNoWidthIsRecordedAndScreenshot) {
  for (const auto& [adapter, crtc] : {std::pair{"cga", 0x3D4}, {"hercules", 0x3B4}, {"mda", 0x3B4}}) {
    CardProgram program;
    program.adapter = adapter;
    program.recorded = true;
    program.com = {0xB8, 0x06,
                   0x00, 0xCD,
                   0x10,  // mov ax,6; int 10h
                   0xBA, static_cast<std::uint8_t>(crtc & 0xFF),
                   0x03, 0xB0,
                   0x01,  // mov dx,crtc; mov al,1
                   0xEE, 0x42,
                   0x30, 0xC0,
                   0xEE,  // out; inc dx; xor al,al; out
                   0xB8, 0x00,
                   0x4C, 0xCD,
                   0x21};  // mov ax,4C00h; int 21h
    const CardVerdict v = runCardProgram(program);
    EXPECT_TRUE(v.faults.empty()) << adapter << ": " << v.detail;
    EXPECT_EQ(v.result.exitCode, 0) << adapter << ": " << v.detail;
    EXPECT_EQ(v.screenWidth, 1) << adapter;
  }
}

TEST(CardProgramming, TheSameSeedMakesTheSameProgram) {
  const CardProgram a = randomCardProgram(77), b = randomCardProgram(77);
  EXPECT_EQ(a.com, b.com);
  EXPECT_EQ(a.adapter, b.adapter);
  EXPECT_NE(randomCardProgram(78).com, a.com);
}

}  // namespace
}  // namespace fuzz_guest
