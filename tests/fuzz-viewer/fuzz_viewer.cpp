// The simulated-PC fuzzer of the viewer: runs the real viewer over many
// hostile inputs (mutatedInput), on every card the simulated PC offers, and
// counts the runs and each kind of fault. Every failing input is saved as a
// reproducer: NAME.exe with NAME.txt holding its card, tail, keys and
// processor. Where the host can tell what the screen shows (a strictly
// parsing file, its card found by probing), the held screen must be that
// picture; the runs checked so are counted.
//
//   fuzz_viewer [--runs N] [--seconds S] [--jobs J] [--seed X] [--out DIR]
//               [--cpu 8086|186|286|386]
//
// Bounded in count (default 2000 runs) and time (default 300 s); see
// fuzz_pool.h for the rest. Exits 1 when any run failed.
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz_pool.h"
#include "hostile_run.h"
#include "mutate.h"

int main(int argc, char** argv) {
  // --cpu is this fuzzer's own; the pool reads the rest.
  pcsim::CpuModel cpu = fuzz_viewer::DefaultViewerCpu;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--cpu" || i + 1 >= argc) {
      rest.push_back(argv[i]);
      continue;
    }
    const std::optional<pcsim::CpuModel> model = pcsim::cpuModelNamed(argv[++i]);
    if (!model) {
      std::fprintf(stderr, "%s: --cpu takes 8086, 186, 286 or 386, not \"%s\"\n", argv[0], argv[i]);
      return 2;
    }
    cpu = *model;
  }
  return fuzz_pool::fuzzMain(static_cast<int>(rest.size()), rest.data(), 2000, [cpu](std::uint64_t seed) {
    fuzz_viewer::HostileInput input = fuzz_viewer::mutatedInput(seed);
    input.cpu = cpu;
    fuzz_pool::Case c;
    c.program = input.exe;
    c.description = fuzz_viewer::describe(input);
    c.tags.push_back("adapter " + input.adapter);
    c.tags.push_back("processor " + std::string(pcsim::cpuModelName(cpu)));
    if (input.damagedExecutable) c.tags.push_back("damaged executable");
    c.run = [input] {
      const fuzz_viewer::Verdict v = fuzz_viewer::runHostile(input);
      fuzz_pool::Verdict out;
      for (fuzz_viewer::Fault f : v.faults) out.faults.push_back(fuzz_viewer::faultName(f));
      if (v.screenChecked) out.tags.push_back("held screens checked against the host");
      out.detail = v.detail;
      return out;
    };
    return c;
  });
}
