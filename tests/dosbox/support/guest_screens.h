// What the harness guest programs (tests/dosbox/guests) show, for the
// harness tests of both emulators.
#pragma once

#include "screen_file.h"

namespace showpic::dosbox {

// The mode 13h screen pattern13 draws, its DAC's 6-bit components widened
// to 8 bits.
RgbImage pattern13Screen();

}  // namespace showpic::dosbox
