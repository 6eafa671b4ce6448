// The MS-DOS services the viewer uses (INT 21h).
#pragma once

#include <stdint.h>

#include "platform/far_memory.h"

namespace viewer {

// The command tail in the program segment prefix: a length byte, then the
// text, which DOS ends with a carriage return.
inline constexpr uint16_t CommandTailLengthOffset = 0x80;
inline constexpr uint16_t CommandTailTextOffset = 0x81;
inline constexpr uint8_t CommandTailCapacity = 127;  // text bytes up to the end of the prefix
inline constexpr char CommandTailEnd = '\r';

inline constexpr char DosTextEnd = '$';

// Prints a text that ends with '$' (and contains none before).
void printText(const char* text);

[[noreturn]] void exitProgram(uint8_t exitCode);

// The segment of the program segment prefix.
uint16_t programSegmentPrefix();

FarAddress interruptVector(uint8_t vector);
void setInterruptVector(uint8_t vector, FarAddress handler);

}  // namespace viewer
