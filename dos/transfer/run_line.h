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

// Where decoded bytes go: `store(sink, value, count)` stores `count`
// copies of `value` (1..63) at `at` and moves it on; how it reaches video
// memory (one window, or across banks) is the store routine's business.
struct LineSink {
  FarAddress at;
  void (*store)(LineSink& sink, uint8_t value, uint8_t count);
};

void decodeRunLine(FarAddress& source, LineSink& sink);

}  // namespace viewer
