// The bounds the simulated PC keeps to whatever its program does: a run
// ends within its instruction budget, within its virtual-time limit plus
// one timer tick (the machine's coarsest step) and within its console
// limit. The fuzzers check every run against them.
#pragma once

#include "pcsim/clock.h"
#include "pcsim/machine.h"

namespace fuzz_pool {

inline bool withinMachineBounds(const pcsim::MachineConfig& config, const pcsim::RunResult& r) {
  return r.instructions <= config.instructionBudget &&
         r.seconds <= config.secondsLimit + pcsim::VirtualClock::TickSeconds && r.console.size() <= config.consoleLimit;
}

}  // namespace fuzz_pool
