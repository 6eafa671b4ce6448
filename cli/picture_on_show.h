// Programs run in the simulated PC for the commands: to the end of their
// run, as `run` runs them, or without keys until they wait for one (the
// picture on show), as `page` takes its previews and chooses the machine a
// picture runs on.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "cli/screen_watch.h"
#include "pcsim/machine.h"

namespace showpic::cli {

// DOS hands a program the blank that separated it from its name, as a
// user typing "PICTURE /W5" produces.
std::string commandTail(const std::string& args);

struct ShownRun {
  std::unique_ptr<pcsim::Machine> machine;
  pcsim::RunResult result;
  // result.outcome == WaitingForKey: machine->screen() shows the picture.
  bool waiting() const { return result.outcome == pcsim::Outcome::WaitingForKey; }
};

// Runs the program on a machine built from `config`, key script and all,
// to the end of its run; `watch`, if given, sees the screen as it goes.
// Throws pcsim::LoadError for a program DOS would not load.
ShownRun runProgram(const pcsim::MachineConfig& config, std::span<const uint8_t> program, const std::string& args,
                    ScreenWatch* watch = nullptr);

// Runs the program on a machine built from `config` (its keys cleared)
// until it waits for a key or the run ends otherwise. Throws
// pcsim::LoadError for a program DOS would not load.
ShownRun runUntilKeyWait(pcsim::MachineConfig config, std::span<const uint8_t> program, const std::string& args);

}  // namespace showpic::cli
