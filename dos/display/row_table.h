// Row-address tables of the modes without banks.
#pragma once

#include <stdint.h>

namespace viewer {

// Fills the first `rows` entries of the RowAddressTable with offsets into
// the video window: rows go round-robin into 2^interleaveShift banks of
// InterleaveBankBytes (0 for a linear layout), `bytesPerLine` apart in each.
void buildRowOffsets(uint16_t rows, uint16_t bytesPerLine, uint8_t interleaveShift);

}  // namespace viewer
