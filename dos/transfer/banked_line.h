#pragma once

#include "platform/far_memory.h"
#include "viewer/state.h"

namespace viewer {

// Moves one row of a banked 640x480 mode: selects the row's bank, then
// copies or decodes the line, byte by byte with a bank change where the
// window offset wraps when the row may cross into the next bank.
void transferBankedLine(FarAddress& source, const BankedRowEntry& entry);

}  // namespace viewer
