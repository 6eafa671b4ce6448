// The simulated-PC fuzzer of the viewer: runs the real viewer over many
// hostile inputs (mutatedInput), on every card the simulated PC offers, and
// counts the runs and each kind of fault. Every failing input is saved as a
// reproducer: NAME.exe with NAME.txt holding its card, tail and keys.
//
//   fuzz_viewer [--runs N] [--seconds S] [--jobs J] [--seed X] [--out DIR]
//
// Bounded in count (default 2000 runs) and time (default 300 s); see
// fuzz_pool.h for the rest. Exits 1 when any run failed.
#include "fuzz_pool.h"
#include "hostile_run.h"
#include "mutate.h"

int main(int argc, char** argv) {
  return fuzz_pool::fuzzMain(argc, argv, 2000, [](std::uint64_t seed) {
    fuzz_viewer::HostileInput input = fuzz_viewer::mutatedInput(seed);
    fuzz_pool::Case c;
    c.program = input.exe;
    c.description = fuzz_viewer::describe(input);
    c.tags.push_back("adapter " + input.adapter);
    if (input.damagedExecutable) c.tags.push_back("damaged executable");
    c.run = [input] {
      const fuzz_viewer::Verdict v = fuzz_viewer::runHostile(input);
      fuzz_pool::Verdict out;
      for (fuzz_viewer::Fault f : v.faults) out.faults.push_back(fuzz_viewer::faultName(f));
      out.detail = v.detail;
      return out;
    };
    return c;
  });
}
