// Where a line's bytes go in video memory.
//
// A row of a banked mode that may run past the end of its 64 KB bank goes
// on at the start of the next bank where the window offset wraps to 0; the
// next bank is selected as soon as the last byte of the old one is stored.
// Every other row lies inside the window and never wraps.
#pragma once

#include <stdint.h>

#include "platform/far_memory.h"

namespace viewer {

struct VideoCursor {
  FarAddress at;
  bool acrossBanks;  // the row may run past the end of its bank
};

// Selects the bank after the current one, the cursor having wrapped to 0.
void enterNextBank(const VideoCursor& cursor);

inline void storeVideoByte(VideoCursor& cursor, uint8_t value) {
  farWrite8(cursor.at.segment, cursor.at.offset, value);
  if (++cursor.at.offset == 0) enterNextBank(cursor);
}

// Stores `count` (at least 1) copies of `value`.
void storeVideoRun(VideoCursor& cursor, uint8_t value, uint16_t count);

// Copies `count` (at least 1) bytes from `source`, which moves on by them.
void storeVideoCopy(VideoCursor& cursor, FarAddress& source, uint16_t count);

}  // namespace viewer
