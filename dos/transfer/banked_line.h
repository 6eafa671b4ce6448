#pragma once

#include "platform/far_memory.h"
#include "viewer/state.h"

namespace viewer {

// Moves one row of a banked 640x480 mode: selects the row's bank, then
// copies or decodes the line, going on in the next bank where the window
// offset wraps when the row may cross into it.
void transferBankedLine(FarAddress& source, const BankedRowEntry& entry);

}  // namespace viewer
