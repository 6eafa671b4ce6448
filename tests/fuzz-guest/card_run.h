// One random card program in the simulated PC, and the verdict on what it
// did to the machine. Calls the machine does not model, processor faults
// and budgets run out are the program's business (counted, not failed);
// the machine itself must keep within its bounds whatever the card's
// registers hold: the run ends within its budget, time and console limit,
// the ROMs keep their bytes, the screen renders at a bounded size, and
// in a recorded run `showpic run`'s recording and screenshot take every
// screen (run_outputs.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card_program.h"
#include "pcsim/machine.h"

namespace fuzz_guest {

struct CardVerdict {
  std::vector<std::string> faults;
  pcsim::RunResult result;
  int screenWidth = 0, screenHeight = 0;
  std::string detail;
};

// The budget of one run: the longest program (200 actions, each at most a
// 64 K iteration REP or a BIOS call) takes some 15 million instructions.
inline constexpr std::uint64_t RunInstructionBudget = 20'000'000;
inline constexpr double RunSecondsLimit = 30;
// A program runs for a fraction of a second of virtual time: its recording
// looks ten times a second (`run --record` 50), which the screens a
// program leaves for a while are seen by.
inline constexpr double RecordingFrameSeconds = 0.1;
// Larger than any screen a card's CRTC can describe.
inline constexpr int MaxScreenSide = 4096;

CardVerdict runCardProgram(const CardProgram& program);

}  // namespace fuzz_guest
