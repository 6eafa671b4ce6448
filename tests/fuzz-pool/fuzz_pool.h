// The runner the simulated-PC fuzzers share: runs consecutive seeds over
// worker processes, counts each run's tags and faults, saves every failing
// input as a reproducer and keeps the input of the run in progress, so
// that a worker which dies (a crash of the host program) leaves it behind.
//
//   NAME [--runs N] [--seconds S] [--jobs J] [--seed X] [--out DIR]
//
// Bounded in count (default given by the fuzzer) and time (default 300 s);
// J defaults to the number of cores, DIR to NAME-found (with '-' for '_'). A failing run's input is saved as
// DIR/<fault>/seedN.exe with seedN.txt (its description and the detail);
// the same seed gives the same input, so `--seed N --runs 1` replays one.
// Exits 1 when any run failed or a worker died, 2 on a usage error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz_pool {

struct Verdict {
  std::vector<std::string> faults;  // the kinds of fault seen; empty: the run passed
  std::vector<std::string> tags;    // counted in the summary ("outcome exited")
  std::string detail;               // saved with a failing input
};

struct Case {
  std::vector<std::uint8_t> program;  // saved as NAME.exe
  std::string description;            // saved as NAME.txt
  std::vector<std::string> tags;      // counted in the summary ("adapter vga")
  std::function<Verdict()> run;
};

// Parses the command line and runs `makeCase(seed)` for each seed.
int fuzzMain(int argc, char** argv, std::uint64_t defaultRuns, const std::function<Case(std::uint64_t seed)>& makeCase);

}  // namespace fuzz_pool
