#include "cli/picture_on_show.h"

namespace showpic::cli {

std::string commandTail(const std::string& args) { return args.empty() ? args : " " + args; }

ShownRun runUntilKeyWait(pcsim::MachineConfig config, std::span<const uint8_t> program, const std::string& args) {
  config.keys.clear();
  ShownRun run{std::make_unique<pcsim::Machine>(std::move(config)), {}};
  run.machine->load(program, commandTail(args));
  run.result = run.machine->run();
  return run;
}

}  // namespace showpic::cli
