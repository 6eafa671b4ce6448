// `showpic run FILE.EXE [--adapter NAME] [--args "/W5"] [--keys ...]
// [--screenshot OUT.png] [--at-exit] [--budget N] [--log events.txt]`:
// runs a self-displaying picture in the simulated PC and reports what a
// user would have seen.
#pragma once

#include <CLI/CLI.hpp>

namespace showpic::cli {

// A run that ends sets `status` to the exit status `showpic` ends with:
// the DOS program's own code or one of run_status's.
void addRunCommand(CLI::App& app, int& status);

}  // namespace showpic::cli
