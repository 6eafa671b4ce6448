#include "display/row_table.h"

#include "display/video_modes.h"
#include "viewer/state.h"

namespace viewer {

void buildRowOffsets(uint16_t rows, uint16_t bytesPerLine, uint8_t interleaveShift) {
  const uint16_t bankMask = static_cast<uint16_t>((1u << interleaveShift) - 1);
  for (uint16_t row = 0; row < rows; ++row)
    viewerState.rowTable.offsets[row] =
        static_cast<uint16_t>((row >> interleaveShift) * bytesPerLine + (row & bankMask) * InterleaveBankBytes);
}

}  // namespace viewer
