// Finding the display adapter when no switch named one.
#pragma once

#include <stdint.h>

#include "display/adapter.h"

namespace viewer {

// VGA, EGA, Hercules, CGA or none, by probing in that order; the result is
// also stored in viewerState.adapter. An EGA is an adapter whose BIOS
// answers the EGA information call, or that has memory at A000.
AdapterCode detectBaseAdapter();

// True when 16 words written at segment:0 read back as written.
bool probeVideoMemory(uint16_t segment);

// True when the vertical sync bit of the monochrome status port changes
// within one tick of the BIOS clock: a Hercules card, not an MDA.
bool detectHercules();

}  // namespace viewer
