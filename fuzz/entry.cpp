// The libFuzzer entry point of one target, named at build time by
// SHOWPIC_FUZZ_TARGET (its name in the Targets table). A broken property
// becomes a crash, so that libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#include "fuzz/check.h"
#include "fuzz/targets.h"

namespace {

showpic::fuzz::Target chosenTarget() {
  for (const showpic::fuzz::NamedTarget& t : showpic::fuzz::Targets)
    if (t.name == SHOWPIC_FUZZ_TARGET) return t.run;
  std::fprintf(stderr, "no fuzz target is named %s\n", SHOWPIC_FUZZ_TARGET);
  std::abort();
}

const showpic::fuzz::Target Run = chosenTarget();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Run(std::span<const std::uint8_t>(data, size));
  } catch (const showpic::fuzz::InvariantBroken& e) {
    std::fprintf(stderr, "broken property: %s\n", e.what());
    std::abort();
  }
  return 0;
}
