// The string instructions (MOVS, CMPS, STOS, LODS, SCAS, INS, OUTS) as the
// processor model runs them: what each one addresses, and how far one with
// 32-bit addressing may go before it leaves its segment.
//
// In real mode every segment is 64 KB long. An offset register beyond
// FFFFh (ESI or EDI, with an address-size prefix) makes the 386 raise a
// general protection fault before that access, after the iterations that
// stayed inside; a rep-prefixed instruction keeps the rest of its count in
// ECX and its address on the fault's stack frame, so it can be resumed.
#pragma once

#include <cstdint>

namespace pcsim::string_instruction {

enum Opcode : uint8_t {
  Insb = 0x6C,
  Insw = 0x6D,
  Outsb = 0x6E,
  Outsw = 0x6F,
  Movsb = 0xA4,
  Movsw = 0xA5,
  Cmpsb = 0xA6,
  Cmpsw = 0xA7,
  Stosb = 0xAA,
  Stosw = 0xAB,
  Lodsb = 0xAC,
  Lodsw = 0xAD,
  Scasb = 0xAE,
  Scasw = 0xAF,
};
inline constexpr uint32_t SegmentLimit = 0xFFFF;

// The opcode (after its prefixes) is one of the string instructions.
constexpr bool isString(uint8_t op) {
  return (op >= Insb && op <= Outsw) || (op >= Movsb && op <= Cmpsw) || (op >= Stosb && op <= Scasw);
}
// Reads DS:(E)SI (or the override's segment): MOVS, CMPS, LODS, OUTS.
constexpr bool usesSource(uint8_t op) {
  return op == Outsb || op == Outsw || (op >= Movsb && op <= Cmpsw) || op == Lodsb || op == Lodsw;
}
// Reads or writes ES:(E)DI: MOVS, CMPS, STOS, SCAS, INS.
constexpr bool usesDestination(uint8_t op) {
  return isString(op) && op != Outsb && op != Outsw && op != Lodsb && op != Lodsw;
}
// CMPS and SCAS, which a REPE or REPNE prefix also ends on ZF.
constexpr bool endsOnZeroFlag(uint8_t op) { return op == Cmpsb || op == Cmpsw || op == Scasb || op == Scasw; }
// The bytes each iteration moves: 1 for the byte form (the even opcode of
// each pair), else 2 or 4 by the operand size.
constexpr unsigned elementBytes(uint8_t op, bool operand32) { return (op & 1) == 0 ? 1 : operand32 ? 4 : 2; }

// How many iterations access only offsets 0..FFFFh, starting at `offset`
// and stepping by `bytes` up (or down, with the direction flag set): up
// while an access's last byte is inside, down until the offset would go
// below 0. 0: the first access already faults.
constexpr uint32_t iterationsInSegment(uint32_t offset, unsigned bytes, bool down) {
  if (offset > SegmentLimit + 1 - bytes) return 0;
  return down ? offset / bytes + 1 : (SegmentLimit + 1 - offset) / bytes;
}

}  // namespace pcsim::string_instruction
