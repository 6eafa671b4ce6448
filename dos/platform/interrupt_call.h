// Software interrupts and far calls into DOS and the BIOS, with the
// registers passed in and out through one record.
#pragma once

#include <stdint.h>

#include "platform/cpu.h"
#include "platform/far_memory.h"

namespace viewer {

struct Registers {
  uint16_t ax, bx, cx, dx, si, di, es, ds;
  uint16_t flags;  // on return only

  uint8_t al() const { return static_cast<uint8_t>(ax); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
};

inline constexpr uint16_t CarryFlag = 0x0001;
inline constexpr uint16_t ZeroFlag = 0x0040;

inline constexpr uint16_t byteRegisterPair(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>(high << 8 | low);
}

// A record with every register zero and DS = ES = the viewer's segment, so
// that DS:DX and ES:DI addresses in the viewer's data need only the offset.
inline Registers registersForCall() {
  Registers registers{};
  registers.es = registers.ds = codeSegment();
  return registers;
}

// INT `vector` with the given registers, the others zero and DS = ES = the
// viewer's segment. The common case, kept out of line so that each call
// site stays small: the registers the service returns are in one shared
// record, valid until the next call. Only the main line of the viewer
// uses it; code that runs in an interrupt builds its own record.
const Registers& serviceCall(uint8_t vector, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                             uint16_t di = 0);

// INT `vector` with the record's registers; the record receives the
// registers and flags the handler returns; DS is the viewer's again.
extern "C" void interruptCall(uint8_t vector, Registers& registers);

// A far call to `routine` with the record's registers, for BIOS routines
// reached through a far pointer (the VESA window function).
extern "C" void farCall(FarAddress routine, Registers& registers);

}  // namespace viewer
