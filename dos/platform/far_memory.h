// Memory outside the viewer's own 64 KB: video memory, the video BIOS, the
// program segment prefix, and picture data beyond the first segment.
//
// Addresses are a real-mode segment and a 16-bit offset. The accesses use
// 16-bit addressing, so an offset wraps at 64 KB exactly as on the real
// machine instead of faulting. Reads and single writes go through FS;
// block copies and fills need ES for their destination, which the compiler
// assumes equal to DS, so they save and restore it.
#pragma once

#include <stdint.h>

namespace viewer {

struct FarAddress {
  uint16_t offset;
  uint16_t segment;
};

inline uint8_t farRead8(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%w2), %b0" : "=q"(value) : "r"(segment), "b"(offset));
  return value;
}

inline uint16_t farRead16(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%w2), %w0" : "=r"(value) : "r"(segment), "b"(offset));
  return value;
}

inline void farWrite8(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%w1)" : : "r"(segment), "b"(offset), "q"(value));
}

inline void farWrite16(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%w1)" : : "r"(segment), "b"(offset), "r"(value));
}

// Held segments, for tight loops that read one segment and write another
// byte by byte: FS holds the segment read, GS the one written, from
// holdFarSegments() on. Any other far access or call may change them:
// hold them again after one.
inline void holdFarSegments(uint16_t readSegment, uint16_t writeSegment) {
  asm volatile("movw %w0, %%fs\n\tmovw %w1, %%gs" : : "r"(readSegment), "r"(writeSegment));
}

// Reads the byte at `offset` in the held read segment and moves `offset` on.
inline uint8_t heldReadNext8(uint16_t& offset) {
  uint8_t value;
  asm volatile("lodsb %%fs:(%%si), %%al" : "=a"(value), "+S"(offset));
  return value;
}

inline void heldWrite8(uint16_t offset, uint8_t value) {
  asm volatile("movb %b1, %%gs:(%w0)" : : "D"(offset), "q"(value));
}

// Fills `count` bytes at `offset` in the held write segment with `value`
// and moves `offset` on.
inline void heldFill8(uint16_t& offset, uint8_t value, uint16_t count) {
  asm volatile(
      "pushw %%es\n\t"
      "pushw %%gs\n\t"
      "popw %%es\n\t"
      "rep stosb %%al, %%es:(%%di)\n\t"
      "popw %%es"
      : "+D"(offset), "+c"(count)
      : "a"(value)
      : "memory");
}

// Copies `count` bytes from source to destination; both offsets wrap.
void farCopy(FarAddress destination, FarAddress source, uint16_t count);

// Fills `count` bytes with `value`.
inline void farFill8(FarAddress destination, uint8_t value, uint16_t count) {
  asm volatile(
      "pushw %%es\n\t"
      "movw %w3, %%es\n\t"
      "rep stosb %%al, %%es:(%%di)\n\t"
      "popw %%es"
      : "+D"(destination.offset), "+c"(count)
      : "a"(value), "r"(destination.segment)
      : "memory");
}

// Fills `count` 16-bit words with `value`.
inline void farFill16(FarAddress destination, uint16_t value, uint16_t count) {
  asm volatile(
      "pushw %%es\n\t"
      "movw %w3, %%es\n\t"
      "rep stosw %%ax, %%es:(%%di)\n\t"
      "popw %%es"
      : "+D"(destination.offset), "+c"(count)
      : "a"(value), "r"(destination.segment)
      : "memory");
}

// The near address of an object in the viewer's segment, as an offset for
// the far operations above.
template <class T>
inline uint16_t nearOffset(T* object) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
}

}  // namespace viewer
