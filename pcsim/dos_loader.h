// Loading a program as MS-DOS does: a memory block for it, the program
// segment prefix (PSP) at its start with the command tail, the image behind
// it, relocations applied, and the registers to start with.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pcsim/bus.h"
#include "pcsim/machine.h"

namespace pcsim::dos {

// Where this DOS puts things: the environment block, then the program's
// memory block from its PSP up to the end of conventional memory.
inline constexpr uint16_t EnvironmentSegment = 0x0F00;
inline constexpr uint16_t ProgramSegment = 0x1000;
inline constexpr uint16_t MemoryEndSegment = 0xA000;

// The interrupts of DOS: the program's end, and the function call.
inline constexpr uint8_t ExitVector = 0x20, DosVector = 0x21;

// Fields of the program segment prefix.
inline constexpr uint16_t PspExitCall = 0x00;  // INT 20h
inline constexpr uint16_t PspMemoryEnd = 0x02;
inline constexpr uint16_t PspParent = 0x16;
inline constexpr uint16_t PspHandles = 0x18;
inline constexpr uint16_t PspEnvironment = 0x2C;
inline constexpr uint16_t PspHandleCount = 0x32;
inline constexpr uint16_t PspHandlePointer = 0x34;
inline constexpr uint16_t PspDosCall = 0x50;  // INT 21h, RETF
inline constexpr uint16_t PspFcb1 = 0x5C;
inline constexpr uint16_t PspFcb2 = 0x6C;
inline constexpr uint16_t PspTailLength = 0x80;
inline constexpr uint16_t PspTail = 0x81;
inline constexpr uint16_t PspParagraphs = 0x10;
inline constexpr size_t MaxTail = 126;  // length byte, text and CR fill 0x80..0xFF

struct LoadedProgram {
  uint16_t psp = 0;
  FarPtr entry;
  FarPtr stack;
  // What the program may write: PSP, image and the extra memory its
  // header asks for; and its stack.
  uint32_t imageBegin = 0, imageEnd = 0;
  uint32_t stackBegin = 0, stackEnd = 0;
};

LoadedProgram loadExe(Bus& bus, std::span<const uint8_t> file, std::string_view tail);
LoadedProgram loadCom(Bus& bus, std::span<const uint8_t> file, std::string_view tail);

}  // namespace pcsim::dos
