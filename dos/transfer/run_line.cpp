#include "transfer/run_line.h"

namespace viewer {

// Hostile data cannot make a line run away: `decoded` is unsigned and at
// most 32,766 + 63, so it never wraps past the line length (a wrap would
// store again beyond the row and loop for ever), and a run of count 0,
// which stores nothing, still moves the line one byte towards its end, so
// a line takes at most lineBytes codes whatever the data holds.
void decodeRunLine(FarAddress& source, LineSink& sink) {
  const LineCounts& counts = viewerState.lineCounts;
  uint16_t decoded = 0;
  do {
    uint8_t value = nextSourceByte(source);
    uint8_t count = 1;
    if ((value & layout::RunFlagMask) == layout::RunFlagMask) {
      count = value & layout::RunCountMask;
      value = nextSourceByte(source);
    }
    const int room = counts.storeBytes - static_cast<int>(decoded);
    if (room > 0 && count > 0) sink.store(sink, value, count < room ? count : static_cast<uint8_t>(room));
    decoded = static_cast<uint16_t>(decoded + (count > 0 ? count : 1));
  } while (static_cast<int>(decoded) < counts.lineBytes);
}

}  // namespace viewer
