#include "transfer/run_line.h"

#include "viewer/state.h"

namespace viewer {
namespace {

// Both top bits set: the top quarter of the byte values.
static_assert(layout::RunFlagMask == 0xC0);
bool isRun(uint8_t code) { return code >= layout::RunFlagMask; }

// Steps over one code the screen does not take; returns the decoded bytes
// it stands for (a run of count 0 stands for one).
uint8_t skipCode(uint16_t& from) {
  const uint8_t code = heldReadNext8(from);
  if (!isRun(code)) return 1;
  ++from;
  const uint8_t count = code & layout::RunCountMask;
  return count > 0 ? count : 1;
}

}  // namespace

// The stored part of the line runs first, pixel bytes in a tight loop and
// each run in one fill cut at the clip; then the codes beyond the screen
// are stepped over. Hostile data cannot make a line run away: a run of
// count 0, which stores nothing, still moves the line one byte towards its
// end, so a line takes at most lineBytes codes whatever the data holds, and
// the counters stay far from wrapping (at most 32,767 + 63 below their
// start).
void decodeRunLine(FarAddress& source, VideoCursor& cursor) {
  const LineCounts& counts = viewerState.lineCounts;
  const uint16_t segment = source.segment;
  uint16_t from = source.offset;
  uint16_t to = cursor.at.offset;
  int16_t toStore = counts.storeBytes;
  holdFarSegments(segment, cursor.at.segment);
  // Stores one decoded byte; written out at both of its places (a call
  // would cost the loop more than the byte).
  const auto storeOne = [&](uint8_t value) __attribute__((always_inline)) {
    heldWrite8(to, value);
    if (++to == 0) {
      enterNextBank(cursor);
      holdFarSegments(segment, cursor.at.segment);
    }
    --toStore;
  };
  if (toStore > 0) do {
      uint8_t value = heldReadNext8(from);
      if (!isRun(value)) {
        storeOne(value);
        continue;
      }
      const uint16_t count = value & layout::RunCountMask;
      value = heldReadNext8(from);
      // Runs of one stand for the pixel bytes with both top bits set.
      if (count == 1) {
        storeOne(value);
        continue;
      }
      if (count == 0) {
        --toStore;
        continue;
      }
      const uint16_t room = static_cast<uint16_t>(toStore);
      const uint16_t stored = count < room ? count : room;
      if (cursor.acrossBanks) {
        cursor.at.offset = to;
        storeVideoRun(cursor, value, stored);
        to = cursor.at.offset;
        holdFarSegments(segment, cursor.at.segment);
      } else {
        heldFill8(to, value, stored);
      }
      toStore = static_cast<int16_t>(toStore - count);
    } while (toStore > 0);
  // What is left to decode; a line always takes at least one code.
  int16_t toDecode = static_cast<int16_t>(counts.lineBytes - counts.storeBytes + toStore);
  if (toDecode > 0 || counts.storeBytes <= 0) {
    do toDecode = static_cast<int16_t>(toDecode - skipCode(from));
    while (toDecode > 0);
  }
  cursor.at.offset = to;
  source.offset = from;
}

}  // namespace viewer
