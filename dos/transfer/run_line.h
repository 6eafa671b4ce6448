// Decoding one run-length line (or plane line) of the picture data.
//
// A byte with both top bits set is a run: its low six bits count how often
// the next byte repeats. Any other byte is one pixel byte. The line ends
// with the code that reaches its decoded length or passes it; what passes
// it, and what lies beyond the screen, is decoded but not stored.
#pragma once

#include <stdint.h>

#include "platform/far_memory.h"
#include "viewer/state.h"

namespace viewer {

inline uint8_t nextSourceByte(FarAddress& source) { return farRead8(source.segment, source.offset++); }

// `sink.store(value, count)` stores `count` copies of `value` (1..63) at the
// sink's position and moves on; how it reaches video memory (one window or
// across banks) is the sink's business.
//
// Hostile data cannot make a line run away: `decoded` is unsigned and at
// most 32,766 + 63, so it never wraps past the line length (a wrap would
// store again beyond the row and loop for ever), and a run of count 0,
// which stores nothing, still moves the line one byte towards its end, so
// a line takes at most lineBytes codes whatever the data holds.
template <class Sink>
void decodeRunLine(FarAddress& source, Sink& sink) {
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
    if (room > 0 && count > 0) sink.store(value, count < room ? count : static_cast<uint8_t>(room));
    decoded = static_cast<uint16_t>(decoded + (count > 0 ? count : 1));
  } while (static_cast<int>(decoded) < counts.lineBytes);
}

}  // namespace viewer
