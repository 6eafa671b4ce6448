#pragma once

#include "platform/far_memory.h"

namespace viewer {

// Moves one line or plane line from `source` into video memory at
// `destination`, raw or run-length by the picture's encoding, within one
// video window. `source` ends where the next line begins.
void transferLine(FarAddress& source, FarAddress destination);

}  // namespace viewer
