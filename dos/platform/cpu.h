// The interrupt flag and the code segment.
#pragma once

#include <stdint.h>

namespace viewer {

// The memory clobbers keep the compiler from moving loads and stores of
// data shared with the timer hook across these points.
inline void disableInterrupts() { asm volatile("cli" : : : "memory"); }
inline void enableInterrupts() { asm volatile("sti" : : : "memory"); }

// Enables interrupts and sleeps until the next one has been handled. STI
// takes effect only after the following instruction, so an interrupt that
// is pending while interrupts are off wakes the HLT instead of coming
// before it.
inline void enableInterruptsAndHalt() { asm volatile("sti\n\thlt" : : : "memory"); }

// The segment the viewer runs in: its code, data and stack, and the picture
// data behind them.
inline uint16_t codeSegment() {
  uint16_t segment;
  asm("movw %%cs, %w0" : "=r"(segment));
  return segment;
}

}  // namespace viewer
