// I/O port access.
#pragma once

#include <stdint.h>

namespace viewer {

inline uint8_t portIn8(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
  return value;
}

inline uint16_t portIn16(uint16_t port) {
  uint16_t value;
  asm volatile("inw %w1, %w0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void portOut8(uint16_t port, uint8_t value) {
  asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

// One 16-bit write: the low byte goes to `port`, the high byte to port + 1,
// which sets an index/data register pair in one go.
inline void portOut16(uint16_t port, uint16_t value) {
  asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port));
}

// A short pause between accesses to the same chip, as old chips need: two
// jumps, which also empty the prefetch queue.
inline void ioDelay() { asm volatile("jmp 1f\n1:\tjmp 2f\n2:"); }

// A pause of one instruction.
inline void shortPause() { asm volatile("nop"); }

// Writes `index` to `indexPort`, then reads the register from the data
// port behind it.
inline uint8_t readIndexed(uint16_t indexPort, uint8_t index) {
  portOut8(indexPort, index);
  ioDelay();
  return portIn8(static_cast<uint16_t>(indexPort + 1));
}

inline void portOutIndexed(uint16_t indexPort, uint8_t index, uint8_t value) {
  portOut16(indexPort, static_cast<uint16_t>(index | value << 8));
}

}  // namespace viewer
