// Which instructions each processor model has. libx86emu decodes the
// instruction set of a 386 and later; these tables tell, from an
// instruction's bytes, what an older processor does not have, so that the
// processor can refuse it before it runs.
#pragma once

#include <cstdint>
#include <string>

#include "pcsim/machine.h"

namespace pcsim::instruction_set {

inline constexpr uint8_t TwoByteEscape = 0x0F;

// A prefix byte of any model: segment overrides, operand and address size,
// LOCK, REPNE and REP.
bool isPrefix(uint8_t byte);

// The model lacks this first byte altogether: a prefix or a one-byte opcode
// it does not have (0Fh on an 8086 and 186, where no 0Fh opcode exists).
bool lacksByte(CpuModel model, uint8_t byte);

// The model has some 0Fh opcodes; true when it lacks the one with this
// second byte.
bool lacksTwoByteOpcode(CpuModel model, uint8_t second);

// What the byte lacked is called in a message: "PUSHA", "operand-size prefix
// 66", "MOVZX" (for 0Fh, the name of the two-byte opcode `second`).
std::string nameOf(uint8_t byte, uint8_t second);

}  // namespace pcsim::instruction_set
