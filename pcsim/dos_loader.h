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
inline constexpr uint16_t kEnvironmentSegment = 0x0F00;
inline constexpr uint16_t kProgramSegment = 0x1000;
inline constexpr uint16_t kMemoryEndSegment = 0xA000;

// Fields of the program segment prefix.
inline constexpr uint16_t kPspExitCall = 0x00;  // INT 20h
inline constexpr uint16_t kPspMemoryEnd = 0x02;
inline constexpr uint16_t kPspParent = 0x16;
inline constexpr uint16_t kPspHandles = 0x18;
inline constexpr uint16_t kPspEnvironment = 0x2C;
inline constexpr uint16_t kPspHandleCount = 0x32;
inline constexpr uint16_t kPspHandlePointer = 0x34;
inline constexpr uint16_t kPspDosCall = 0x50;  // INT 21h, RETF
inline constexpr uint16_t kPspFcb1 = 0x5C;
inline constexpr uint16_t kPspFcb2 = 0x6C;
inline constexpr uint16_t kPspTailLength = 0x80;
inline constexpr uint16_t kPspTail = 0x81;
inline constexpr uint16_t kPspParagraphs = 0x10;
inline constexpr size_t kMaxTail = 126;  // length byte, text and CR fill 0x80..0xFF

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
