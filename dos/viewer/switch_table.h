// The command-line switches, as a pure function over the command tail so
// that it can be checked on its own.
#pragma once

#include <stdint.h>

#include "viewer/state.h"

namespace viewer {

enum class SwitchOutcome : uint8_t {
  Continue,     // switches applied; go on with the run
  ShowVersion,  // "/VER": print the version message, exit 0
  ShowHelp,     // "?": print the help text and the version message, exit 0
};

// Applies the switches of `text`, `length` characters followed by the
// carriage return DOS puts behind them, to `state`. `bitsPerPixel` decides
// whether a Super VGA switch can be honoured. Stops at "/VER" and "?",
// leaving the switches before them applied.
SwitchOutcome applySwitches(const char* text, int16_t length, int16_t bitsPerPixel, ViewerState& state);

}  // namespace viewer
