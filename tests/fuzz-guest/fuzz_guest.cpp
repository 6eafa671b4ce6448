// The guest fuzzer: random card programming (card_program.h) on every card
// of the simulated PC, round and round by seed. A run fails when the
// machine leaves its bounds (card_run.h) or the host program dies; what
// the programs end with is counted by outcome. Meant for the sanitizer
// build, where a stray access inside a card model is a crash.
//
//   fuzz_guest [--runs N] [--seconds S] [--jobs J] [--seed X] [--out DIR]
//
// Bounded in count (default 2000 runs) and time (default 300 s); see
// fuzz_pool.h for the rest. Exits 1 when any run failed. A reproducer
// DIR/<kind>/seedN.exe is a .COM program; seedN.txt names its card.
#include "card_run.h"
#include "fuzz_pool.h"

int main(int argc, char** argv) {
  return fuzz_pool::fuzzMain(argc, argv, 2000, [](std::uint64_t seed) {
    fuzz_guest::CardProgram program = fuzz_guest::randomCardProgram(seed);
    fuzz_pool::Case c;
    c.program = program.com;
    c.description = "adapter=" + program.adapter + "\nformat=com\nactions=" + std::to_string(program.actions) +
                    "\nwild=" + (program.wild ? "yes" : "no") +
                    "\nends-in-text-mode=" + (program.endsInTextMode ? "yes" : "no") +
                    "\nrecorded=" + (program.recorded ? "yes" : "no") + "\n";
    c.tags.push_back("adapter " + program.adapter);
    c.run = [program] {
      const fuzz_guest::CardVerdict v = fuzz_guest::runCardProgram(program);
      fuzz_pool::Verdict out;
      out.faults = v.faults;
      out.tags.push_back("outcome " + pcsim::outcomeName(v.result.outcome));
      out.detail = v.detail;
      return out;
    };
    return c;
  });
}
