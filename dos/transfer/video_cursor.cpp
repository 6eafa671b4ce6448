#include "transfer/video_cursor.h"

#include "display/bank_switch.h"
#include "viewer/state.h"

namespace viewer {
namespace {

// Stores `count` bytes with `store(at, part)` in at most two parts: up to
// the end of the bank, then on in the next one.
template <class Store>
void storeInBankParts(VideoCursor& cursor, uint16_t count, Store store) {
  const uint16_t toBankEnd = static_cast<uint16_t>(-cursor.at.offset);  // 0: a whole bank ahead
  const uint16_t first = cursor.acrossBanks && toBankEnd != 0 && toBankEnd < count ? toBankEnd : count;
  store(cursor.at, first);
  cursor.at.offset = static_cast<uint16_t>(cursor.at.offset + first);
  if (cursor.at.offset != 0) return;
  enterNextBank(cursor);
  const uint16_t rest = static_cast<uint16_t>(count - first);
  store(cursor.at, rest);
  cursor.at.offset = rest;
}

}  // namespace

void enterNextBank(const VideoCursor& cursor) {
  if (cursor.acrossBanks) selectBank(static_cast<uint8_t>(viewerState.currentBank + 1));
}

void storeVideoRun(VideoCursor& cursor, uint8_t value, uint16_t count) {
  storeInBankParts(cursor, count, [value](FarAddress at, uint16_t part) { farFill8(at, value, part); });
}

void storeVideoCopy(VideoCursor& cursor, FarAddress& source, uint16_t count) {
  storeInBankParts(cursor, count, [&source](FarAddress at, uint16_t part) {
    farCopy(at, source, part);
    source.offset = static_cast<uint16_t>(source.offset + part);
  });
}

}  // namespace viewer
