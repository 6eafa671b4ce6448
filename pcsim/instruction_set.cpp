#include "pcsim/instruction_set.h"

#include <array>
#include <string_view>

#include "format/hex.h"

namespace pcsim::instruction_set {

namespace {

using showpic::format::printed;

constexpr uint8_t FsPrefix = 0x64, GsPrefix = 0x65, OperandSize = 0x66, AddressSize = 0x67;

struct Range {
  uint8_t first, last;
};

template <size_t N>
constexpr std::array<bool, 256> setOf(const Range (&ranges)[N]) {
  std::array<bool, 256> set{};
  for (const Range& r : ranges)
    for (int b = r.first; b <= r.last; ++b) set[b] = true;
  return set;
}

// What the 186 added to the 8086: PUSHA, POPA, BOUND, PUSH imm, IMUL imm,
// INS, OUTS, shifts and rotations by an immediate count, ENTER and LEAVE.
// On an 8086, 60h-6Fh repeat the conditional jumps 70h-7Fh, C0h/C1h the
// returns C2h/C3h and C8h/C9h the far returns CAh/CBh, and 0Fh is POP CS.
// 63h (ARPL), the FS and GS overrides and the size prefixes come with the
// 286 and 386 and are no 8086 opcodes either.
constexpr Range k8086Lacks[] = {{0x0F, 0x0F}, {0x60, 0x6F}, {0xC0, 0xC1}, {0xC8, 0xC9}};
// The 186 raises its invalid-opcode exception for 0Fh and 63h-67h.
constexpr Range k186Lacks[] = {{0x0F, 0x0F}, {0x63, 0x67}};
// FS, GS and the operand- and address-size prefixes are the 386's.
constexpr Range k286Lacks[] = {{FsPrefix, AddressSize}};

constexpr auto Lacks8086 = setOf(k8086Lacks);
constexpr auto Lacks186 = setOf(k186Lacks);
constexpr auto Lacks286 = setOf(k286Lacks);

// The 0Fh opcodes of the 286: its protected mode's descriptor and task
// instructions (SLDT ... VERW, SGDT ... LMSW), LAR, LSL, LOADALL and CLTS.
constexpr Range k286TwoByte[] = {{0x00, 0x03}, {0x05, 0x06}};
constexpr auto Has286TwoByte = setOf(k286TwoByte);
// 0Fh opcodes of the 486 and later, which a 386 does not have: INVD,
// WBINVD, prefetch and hint NOPs, the model-specific registers and time
// stamp, CMOVcc, CPUID, CMPXCHG, XADD, CMPXCHG8B and BSWAP.
constexpr Range After386TwoByte[] = {{0x08, 0x09}, {0x0D, 0x0D}, {0x18, 0x1F}, {0x30, 0x37},
                                     {0x40, 0x4F}, {0xA2, 0xA2}, {0xB0, 0xB1}, {0xC0, 0xCF}};
constexpr auto Lacks386TwoByte = setOf(After386TwoByte);

struct Name {
  Range bytes;
  std::string_view name;
};

constexpr Name OneByteNames[] = {
    {{0x60, 0x60}, "PUSHA"},
    {{0x61, 0x61}, "POPA"},
    {{0x62, 0x62}, "BOUND"},
    {{0x63, 0x63}, "ARPL"},
    {{0x64, 0x64}, "FS segment prefix 64"},
    {{0x65, 0x65}, "GS segment prefix 65"},
    {{0x66, 0x66}, "operand-size prefix 66"},
    {{0x67, 0x67}, "address-size prefix 67"},
    {{0x68, 0x68}, "PUSH imm16"},
    {{0x69, 0x69}, "IMUL r16, r/m16, imm16"},
    {{0x6A, 0x6A}, "PUSH imm8"},
    {{0x6B, 0x6B}, "IMUL r16, r/m16, imm8"},
    {{0x6C, 0x6C}, "INSB"},
    {{0x6D, 0x6D}, "INSW"},
    {{0x6E, 0x6E}, "OUTSB"},
    {{0x6F, 0x6F}, "OUTSW"},
    {{0xC0, 0xC0}, "shift or rotate r/m8 by an immediate"},
    {{0xC1, 0xC1}, "shift or rotate r/m16 by an immediate"},
    {{0xC8, 0xC8}, "ENTER"},
    {{0xC9, 0xC9}, "LEAVE"},
};

constexpr Name TwoByteNames[] = {
    {{0x00, 0x00}, "SLDT/STR/LLDT/LTR/VERR/VERW"},
    {{0x01, 0x01}, "SGDT/SIDT/LGDT/LIDT/SMSW/LMSW"},
    {{0x02, 0x02}, "LAR"},
    {{0x03, 0x03}, "LSL"},
    {{0x05, 0x05}, "LOADALL"},
    {{0x06, 0x06}, "CLTS"},
    {{0x08, 0x08}, "INVD"},
    {{0x09, 0x09}, "WBINVD"},
    {{0x20, 0x23}, "MOV to or from a control or debug register"},
    {{0x24, 0x24}, "MOV from a test register"},
    {{0x26, 0x26}, "MOV to a test register"},
    {{0x30, 0x30}, "WRMSR"},
    {{0x31, 0x31}, "RDTSC"},
    {{0x32, 0x32}, "RDMSR"},
    {{0x40, 0x4F}, "CMOVcc"},
    {{0x80, 0x8F}, "Jcc rel16"},
    {{0x90, 0x9F}, "SETcc"},
    {{0xA0, 0xA0}, "PUSH FS"},
    {{0xA1, 0xA1}, "POP FS"},
    {{0xA2, 0xA2}, "CPUID"},
    {{0xA3, 0xA3}, "BT"},
    {{0xA4, 0xA5}, "SHLD"},
    {{0xA8, 0xA8}, "PUSH GS"},
    {{0xA9, 0xA9}, "POP GS"},
    {{0xAB, 0xAB}, "BTS"},
    {{0xAC, 0xAD}, "SHRD"},
    {{0xAF, 0xAF}, "IMUL r16, r/m16"},
    {{0xB0, 0xB1}, "CMPXCHG"},
    {{0xB2, 0xB2}, "LSS"},
    {{0xB3, 0xB3}, "BTR"},
    {{0xB4, 0xB4}, "LFS"},
    {{0xB5, 0xB5}, "LGS"},
    {{0xB6, 0xB7}, "MOVZX"},
    {{0xBA, 0xBA}, "BT/BTS/BTR/BTC with an immediate"},
    {{0xBB, 0xBB}, "BTC"},
    {{0xBC, 0xBC}, "BSF"},
    {{0xBD, 0xBD}, "BSR"},
    {{0xBE, 0xBF}, "MOVSX"},
    {{0xC0, 0xC1}, "XADD"},
    {{0xC7, 0xC7}, "CMPXCHG8B"},
    {{0xC8, 0xCF}, "BSWAP"},
};

template <size_t N>
std::string_view find(const Name (&names)[N], uint8_t byte) {
  for (const Name& n : names)
    if (byte >= n.bytes.first && byte <= n.bytes.last) return n.name;
  return {};
}

}  // namespace

bool isPrefix(uint8_t byte) {
  switch (byte) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:  // ES, CS, SS, DS
    case FsPrefix:
    case GsPrefix:
    case OperandSize:
    case AddressSize:
    case 0xF0:
    case 0xF2:
    case 0xF3:  // LOCK, REPNE, REP
      return true;
    default: return false;
  }
}

bool lacksByte(CpuModel model, uint8_t byte) {
  switch (model) {
    case CpuModel::I8086: return Lacks8086[byte];
    case CpuModel::I186: return Lacks186[byte];
    case CpuModel::I286: return Lacks286[byte];
    case CpuModel::I386: return false;
  }
  return false;
}

bool lacksTwoByteOpcode(CpuModel model, uint8_t second) {
  switch (model) {
    case CpuModel::I8086:
    case CpuModel::I186: return true;
    case CpuModel::I286: return !Has286TwoByte[second];
    case CpuModel::I386: return Lacks386TwoByte[second];
  }
  return false;
}

std::string nameOf(uint8_t byte, uint8_t second) {
  if (byte == TwoByteEscape) {
    const std::string_view name = find(TwoByteNames, second);
    return name.empty() ? printed("opcode 0F %02X", second) : std::string(name);
  }
  const std::string_view name = find(OneByteNames, byte);
  return name.empty() ? printed("opcode %02X", byte) : std::string(name);
}

}  // namespace pcsim::instruction_set
