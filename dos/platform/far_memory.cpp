#include "platform/far_memory.h"

namespace viewer {
namespace {

// True when `count` bytes from `offset` run past the end of the segment.
bool crossesSegmentEnd(uint16_t offset, uint16_t count) { return offset + count > 0x10000u; }

}  // namespace

// The bulk moves four bytes at a time, unless the copy wraps: a 386 faults on
// a double word that straddles the end of a segment.
void farCopy(FarAddress destination, FarAddress source, uint16_t count) {
  uint16_t doubleWords = count >> 2;
  uint16_t bytes = count & 3;
  if (crossesSegmentEnd(destination.offset, count) || crossesSegmentEnd(source.offset, count)) {
    doubleWords = 0;
    bytes = count;
  }
  asm volatile(
      "pushw %%es\n\t"
      "movw %w4, %%es\n\t"
      "movw %w5, %%fs\n\t"
      "rep movsl %%fs:(%%si), %%es:(%%di)\n\t"
      "movw %w3, %%cx\n\t"
      "rep movsb %%fs:(%%si), %%es:(%%di)\n\t"
      "popw %%es"
      : "+D"(destination.offset), "+S"(source.offset), "+c"(doubleWords)
      : "r"(bytes), "r"(destination.segment), "r"(source.segment)
      : "memory");
}

}  // namespace viewer
