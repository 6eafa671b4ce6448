#pragma once

#include <stdint.h>

namespace viewer {

// Maps 64 KB bank `bank` of video memory into the window at A000, by the
// method of the Super VGA chip in viewerState.adapter, and records it in
// currentBank; does nothing when that bank is already mapped.
void selectBank(uint8_t bank);

}  // namespace viewer
