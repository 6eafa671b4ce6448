// A fixed share of the guest fuzzer's runs in the ordinary test suite (and
// so under the sanitizers in their build): seeds 1..128 go round every
// card 8 times; each must keep the machine within its bounds.
#include <gtest/gtest.h>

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

TEST(CardProgramming, TheSameSeedMakesTheSameProgram) {
  const CardProgram a = randomCardProgram(77), b = randomCardProgram(77);
  EXPECT_EQ(a.com, b.com);
  EXPECT_EQ(a.adapter, b.adapter);
  EXPECT_NE(randomCardProgram(78).com, a.com);
}

}  // namespace
}  // namespace fuzz_guest
