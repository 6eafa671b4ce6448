// Decoding one run-length line (or plane line) of the picture data.
//
// A byte with both top bits set is a run: its low six bits count how often
// the next byte repeats. Any other byte is one pixel byte. The line ends
// with the code that reaches its decoded length or passes it; what passes
// it, and what lies beyond the screen, is decoded but not stored.
#pragma once

#include "platform/far_memory.h"
#include "transfer/video_cursor.h"

namespace viewer {

// Decodes the line at `source` into video memory at `cursor`; `source`
// ends where the next line begins.
void decodeRunLine(FarAddress& source, VideoCursor& cursor);

}  // namespace viewer
