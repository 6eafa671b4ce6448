#pragma once

#include <stdint.h>

namespace viewer {

// Fills the first `rows` entries of the RowAddressTable in the banked form
// for rows `bytesPerRow` apart from the start of video memory; a row is
// flagged when it may run past the end of its 64 KB bank.
void buildBankedRowTable(uint16_t rows, uint16_t bytesPerRow);

// The VESA window position of a 64 KB bank is counted in units of the
// window granularity: bank << shift, with the shift from the window's size
// and granularity (0 when the quotient is no power of two from 2 to 64).
uint16_t computeGranularityShift(uint16_t winSize, uint16_t winGranularity);

}  // namespace viewer
