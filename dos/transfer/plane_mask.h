#pragma once

#include <stdint.h>

namespace viewer {

// Selects the memory planes that CPU writes reach (the sequencer's Map Mask).
void setPlaneMask(uint8_t mask);

}  // namespace viewer
