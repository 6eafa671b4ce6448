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
template <class Sink>
void decodeRunLine(FarAddress& source, Sink& sink) {
  const LineCounts& counts = viewerState.lineCounts;
  int16_t decoded = 0;
  do {
    uint8_t value = nextSourceByte(source);
    uint8_t count = 1;
    if ((value & layout::RunFlagMask) == layout::RunFlagMask) {
      count = value & layout::RunCountMask;
      value = nextSourceByte(source);
    }
    const int16_t room = static_cast<int16_t>(counts.storeBytes - decoded);
    if (room > 0 && count > 0) sink.store(value, count < room ? count : static_cast<uint8_t>(room));
    decoded = static_cast<int16_t>(decoded + count);
  } while (decoded < counts.lineBytes);
}

}  // namespace viewer
