// Finding the display adapter when no switch named one.
#pragma once

#include <stdint.h>

#include "display/adapter.h"

namespace viewer {

// VGA, EGA, Hercules, CGA or none, by probing in that order; the result is
// also stored in viewerState.adapter.
AdapterCode detectBaseAdapter();

// True when 16 words written at segment:0 read back as written.
bool probeVideoMemory(uint16_t segment);

// True when the monochrome status port shows the vertical sync bit before
// the BIOS tick count moves on.
bool detectHercules();

}  // namespace viewer
