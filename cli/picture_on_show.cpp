/*
 * Builds a simulated PC for each run and returns it with the result, so that its screen can still
 * be read afterwards.
 */
#include "cli/picture_on_show.h"

namespace showpic::cli {

std::string commandTail(const std::string& args) { return args.empty() ? args : " " + args; }

ShownRun runProgram(const pcsim::MachineConfig& config, std::span<const uint8_t> program, const std::string& args,
                    ScreenWatch* watch) {
  ShownRun run{std::make_unique<pcsim::Machine>(config), {}};
  run.machine->load(program, commandTail(args));
  // Attached once the program is loaded but before it runs, so that the watch misses nothing of
  // the run.
  if (watch) watch->attach(*run.machine);
  run.result = run.machine->run();
  if (watch) watch->end(*run.machine);
  return run;
}

ShownRun runUntilKeyWait(pcsim::MachineConfig config, std::span<const uint8_t> program, const std::string& args) {
  config.keys.clear();
  return runProgram(config, program, args);
}

}  // namespace showpic::cli
