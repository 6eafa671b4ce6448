#include "pcsim/cpu.h"

#include <x86emu.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "pcsim/instruction_set.h"
#include "pcsim/string_instruction.h"

namespace pcsim {

using namespace memory_map;

namespace {

// FLAGS bits 12-15: IOPL (12-13), NT (14) and bit 15.
constexpr uint32_t UpperFlags = 0xF000;
constexpr uint32_t NestedTaskAndIopl = 0x7000;
constexpr uint32_t AlwaysOne = 0x0002;  // FLAGS bit 1

// What the decoder before each instruction looks for. Lacking: the model
// does not have this prefix or opcode; TwoByte: it has some 0Fh opcodes,
// the second byte decides; PushSp and ShiftByCl: the models differ in
// what they do; Bound: the library lacks it.
enum Kind : uint8_t {
  Plain,
  Prefix,
  Pushf,
  HoldsInterrupts,
  MovSegment,
  String,
  Divide,
  Lacking,
  TwoByte,
  PushSp,
  ShiftByCl,
  Bound
};
constexpr uint8_t PushSpOpcode = 0x54, ShiftByteByClOpcode = 0xD2, ShiftWordByClOpcode = 0xD3, BoundOpcode = 0x62;

constexpr std::array<uint8_t, 256> makeKinds() {
  std::array<uint8_t, 256> k{};
  for (int op : {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3}) k[op] = Prefix;
  k[0x9C] = Pushf;
  k[0xFB] = HoldsInterrupts;  // STI
  k[0x17] = HoldsInterrupts;  // POP SS
  k[0x8E] = MovSegment;       // MOV Sreg, r/m (SS when reg = 2)
  k[0xF7] = Divide;           // group 3 of words: IDIV when reg = 7
  k[0xD4] = Divide;           // AAM imm8
  for (int op = 0; op < 256; ++op)
    if (string_instruction::isString(static_cast<uint8_t>(op))) k[op] = String;
  return k;
}
constexpr std::array<uint8_t, 256> Kinds = makeKinds();

std::array<uint8_t, 256> kindsFor(CpuModel model) {
  std::array<uint8_t, 256> k = Kinds;
  for (int b = 0; b < 256; ++b)
    if (instruction_set::lacksByte(model, static_cast<uint8_t>(b))) k[b] = Lacking;
  if (k[instruction_set::TwoByteEscape] == Plain) k[instruction_set::TwoByteEscape] = TwoByte;
  // PUSH SP stores SP after the decrement on an 8086 and 186, before it
  // from the 286 on; shift counts in CL differ from 32 on.
  if (model == CpuModel::I8086 || model == CpuModel::I186) k[PushSpOpcode] = PushSp;
  k[ShiftByteByClOpcode] = k[ShiftWordByClOpcode] = ShiftByCl;
  if (k[BoundOpcode] == Plain) k[BoundOpcode] = Bound;  // the library has no BOUND
  return k;
}

constexpr uint8_t Repne = 0xF2, Rep = 0xF3, OperandSize = 0x66, AddressSize = 0x67;
constexpr uint32_t DirectionFlag = 0x0400;  // FLAGS.DF: string instructions step down
constexpr uint8_t DivideErrorVector = 0x00, GeneralProtectionVector = 0x0D;
constexpr int NoFault = -1;
constexpr int DoneHere = -2;  // the instruction was refused or done here: the library must not run it
constexpr uint8_t Aam = 0xD4, IdivReg = 7;
constexpr bool isSegmentOverride(uint8_t op) {
  return op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0x64 || op == 0x65;
}

// Which opcodes have a ModR/M byte, for one-byte opcodes and behind 0Fh.
constexpr std::array<bool, 256> makeModrmOneByte() {
  std::array<bool, 256> m{};
  for (int row = 0x00; row < 0x40; row += 8)
    for (int op = row; op < row + 4; ++op) m[op] = true;  // ADD, OR, ADC, SBB, AND, SUB, XOR, CMP
  for (int op : {0x62, 0x63, 0x69, 0x6B, 0xC0, 0xC1, 0xC4, 0xC5, 0xC6, 0xC7, 0xF6, 0xF7, 0xFE, 0xFF}) m[op] = true;
  for (int op = 0x80; op <= 0x8F; ++op) m[op] = true;
  for (int op = 0xD0; op <= 0xDF; ++op) m[op] = op != 0xD4 && op != 0xD5 && op != 0xD6 && op != 0xD7;
  return m;
}
constexpr std::array<bool, 256> makeModrmTwoByte() {
  std::array<bool, 256> m{};
  for (int op :
       {0x00, 0x01, 0x02, 0x03, 0x20, 0x21, 0x22, 0x23, 0xA3, 0xA4, 0xA5, 0xAB, 0xAC, 0xAD, 0xAF, 0xC0, 0xC1, 0xC7})
    m[op] = true;
  for (int op = 0x40; op <= 0x4F; ++op) m[op] = true;  // CMOVcc
  for (int op = 0x90; op <= 0x9F; ++op) m[op] = true;  // SETcc
  for (int op = 0xB0; op <= 0xBF; ++op) m[op] = op != 0xB8 && op != 0xB9;
  return m;
}
constexpr std::array<bool, 256> ModrmOneByte = makeModrmOneByte();
constexpr std::array<bool, 256> ModrmTwoByte = makeModrmTwoByte();
// ModR/M mod = 01, r/m = 101: [EBP + disp8] with 32-bit addressing.
constexpr uint8_t ModRmMask = 0xC7, EbpDisp8 = 0x45;
constexpr int MaxInstructionBytes = 15;
constexpr int ModrmRegShift = 3;
constexpr int SsRegister = 2;

constexpr bool inVideoWindow(uint32_t linear) { return linear - VideoStart < VideoEnd - VideoStart; }

// "0F FF 12 34".
std::string hexBytes(std::span<const uint8_t> bytes) {
  std::string out;
  char hex[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
    out += hex;
  }
  return out;
}

Cpu& self(x86emu_t* emu) { return *static_cast<Cpu*>(emu->_private); }

unsigned accessBytes(unsigned type) {
  switch (type & 0xFF) {
    case X86EMU_MEMIO_16: return 2;
    case X86EMU_MEMIO_32: return 4;
    default: return 1;
  }
}

}  // namespace

Cpu::Cpu(Bus& bus, CpuHost& host, CpuModel model)
    : bus_(bus), host_(host), emu_(x86emu_new(0, 0)), model_(model), kinds_(kindsFor(model)) {
  switch (model) {
    case CpuModel::I8086:
    case CpuModel::I186: flagsKeep_ = ~0u, flagsSet_ = UpperFlags | AlwaysOne; break;
    case CpuModel::I286: flagsKeep_ = ~UpperFlags, flagsSet_ = AlwaysOne; break;
    case CpuModel::I386: flagsKeep_ = ~(UpperFlags & ~NestedTaskAndIopl), flagsSet_ = AlwaysOne; break;
  }
  emu_->_private = this;
  x86emu_set_memio_handler(emu_, &Cpu::onMemory);
  x86emu_set_intr_handler(emu_, &Cpu::onInterrupt);
  x86emu_set_code_handler(emu_, &Cpu::onCode);
  emu_->x86.R_IDT_BASE = 0;
  emu_->x86.R_IDT_LIMIT = IvtEnd - 1;
}

Cpu::~Cpu() { x86emu_done(emu_); }

uint64_t Cpu::executed() const { return emu_->x86.R_TSC + repIterations_ + hostInstructions_; }

Cpu::Stop Cpu::run(uint64_t instructions) {
  hostStop_ = interruptStop_ = restart_ = sliceDone_ = false;
  if (instructions == 0) instructions = 1;
  // The library counts a rep-prefixed instruction as one; the slice's end
  // is kept here, in iterations, and the library's count only backs it up.
  sliceEnd_ = executed() + instructions;
  emu_->max_instr = emu_->x86.R_TSC + instructions;
  const unsigned why = x86emu_run(emu_, X86EMU_RUN_MAX_INSTR);
  normaliseFlags();
  if (pending_) finishPrevious();
  if (hostStop_) return Stop::Host;
  if (interruptStop_) return Stop::Interrupt;
  // A restart ends the slice early; the caller simply goes on.
  if (restart_ || sliceDone_ || (why & X86EMU_RUN_MAX_INSTR)) return Stop::Slice;
  // Otherwise the library stopped by itself: HLT is the only reason it has.
  constexpr uint8_t Hlt = 0xF4;
  const FarPtr at = codeAddress();
  const bool halted = bus_.hostRead8(memory_map::linear(at.segment, static_cast<uint16_t>(at.offset - 1))) == Hlt;
  return halted ? Stop::Halt : Stop::Unexplained;
}

bool Cpu::protectedMode() const { return emu_->x86.R_CR0 & 1; }

uint32_t Cpu::instructionPointer() const { return emu_->x86.R_EIP; }

void Cpu::stop() {
  hostStop_ = true;
  x86emu_stop(emu_);
}

// --- hooks ------------------------------------------------------------------

uint32_t Cpu::readMemory(uint32_t addr, unsigned bytes) {
  if (addr < VideoStart && bytes <= VideoStart - addr) {
    // Fixed-size loads: a variable-length copy into a word costs a stall
    // on every instruction fetch.
    const uint8_t* p = bus_.array() + addr;
    if (bytes == 1) return *p;
    if (bytes == 2) {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  uint32_t v = 0;
  for (unsigned i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(bus_.read8(addr + i)) << (8 * i);
  return v;
}

void Cpu::writeMemory(uint32_t addr, uint32_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i) bus_.write8(addr + i, static_cast<uint8_t>(value >> (8 * i)));
}

unsigned Cpu::onMemory(x86emu_t* emu, uint32_t addr, uint32_t* val, unsigned type) {
  Cpu& c = self(emu);
  const unsigned bytes = accessBytes(type);
  BusTraffic& t = c.traffic_;
  switch (type & ~0xFFu) {
    case X86EMU_MEMIO_R:
      *val = c.readMemory(addr, bytes);
      t.memoryReadBytes += bytes;
      if (inVideoWindow(addr)) t.videoReadBytes += bytes;
      break;
    case X86EMU_MEMIO_X:
      *val = c.readMemory(addr, bytes);
      t.codeBytes += bytes;
      break;
    case X86EMU_MEMIO_W:
      c.writeMemory(addr, *val, bytes);
      t.memoryWriteBytes += bytes;
      if (inVideoWindow(addr)) t.videoWriteBytes += bytes;
      break;
    case X86EMU_MEMIO_I: {
      t.portBytes += bytes;
      // A wide port access is byte accesses to consecutive ports; never let
      // the library touch the host's own ports.
      uint32_t v = 0;
      for (unsigned i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(c.bus_.in8(static_cast<uint16_t>(addr + i))) << (8 * i);
      *val = v;
      break;
    }
    case X86EMU_MEMIO_O:
      t.portBytes += bytes;
      for (unsigned i = 0; i < bytes; ++i)
        c.bus_.out8(static_cast<uint16_t>(addr + i), static_cast<uint8_t>(*val >> (8 * i)));
      break;
  }
  return 0;
}

int Cpu::onInterrupt(x86emu_t* emu, uint8_t vector, unsigned type) {
  // INT n goes through the vector table (the library does that when told
  // "not handled"); processor exceptions are the host's first.
  const bool exception = (type & INTR_MODE_RESTART) || (type & 0xFF) == INTR_TYPE_FAULT;
  if (!exception) return 0;
  Cpu& c = self(emu);
  if (!c.host_.exception(vector)) return 0;
  c.stop();
  return 1;
}

int Cpu::onCode(x86emu_t* emu) { return self(emu).beforeInstruction(); }

void Cpu::normaliseFlags() { emu_->x86.R_FLG = (emu_->x86.R_FLG & flagsKeep_) | flagsSet_; }

int Cpu::beforeInstruction() {
  normaliseFlags();
  if (pending_ && finishPrevious()) {
    // A rep instruction stopped at the end of its share goes on from its
    // first prefix, as after an interrupt.
    restart_ = true;
    return 1;
  }
  if (executed() >= sliceEnd_) {
    sliceDone_ = true;
    return 1;
  }
  // Stop at once when the program left real mode (nothing here models
  // protected mode) or its EIP left the 64 KB code segment (a 32-bit far
  // jump can do that; a 386 faults, the library would fetch from there).
  if (protectedMode() || emu_->x86.R_EIP > 0xFFFF) {
    hostStop_ = true;
    return 1;
  }
  if (wantInterrupt_ && (emu_->x86.R_FLG & InterruptFlag) && !shadow_) {
    interruptStop_ = true;
    return 1;
  }
  const uint32_t linear = emu_->x86.R_CS_BASE + emu_->x86.R_EIP;
  if (linear >= OptionRomStart) {
    switch (host_.atRom(linear)) {
      case RomAction::Execute: break;
      case RomAction::Restart:
        restart_ = true;
        shadow_ = false;
        return 1;
      case RomAction::Stop: hostStop_ = true; return 1;
    }
  }
  const int verdict = classify(linear);
  if (verdict == DoneHere) return 1;
  if (verdict != NoFault) return raiseFault(static_cast<uint8_t>(verdict));
  return 0;
}

// Looks at the instruction about to run; returns the vector of a fault it
// raises before it runs, DoneHere when the processor lacks it (the run
// stops, or the invalid-opcode exception was raised) or it was done here,
// else NoFault.
int Cpu::classify(uint32_t linear) {
  shadow_ = false;
  // Code in video memory (or at the very top of the address space) is not
  // in the array: its prefixes, opcode and the two bytes after go through
  // the bus, as the processor's own fetch of them does.
  std::array<uint8_t, MaxInstructionBytes + 2> fetched{};
  const uint8_t* code = bus_.array() + linear;
  if ((linear >= VideoStart && linear < VideoEnd) || linear + MaxInstructionBytes + 2 >= AddressSpaceEnd) {
    uint32_t n = 0;  // prefixes and the opcode
    do fetched[n] = bus_.read8(linear + n);
    while (Kinds[fetched[n++]] == Prefix && n < MaxInstructionBytes);
    for (int more = 0; more < 2 && n < fetched.size(); ++more, ++n) fetched[n] = bus_.read8(linear + n);
    code = fetched.data();
  }
  uint8_t kind = kinds_[code[0]];
  if (kind == Plain) return NoFault;
  uint8_t rep = 0;
  bool address32 = false, operand32 = false, override = false;
  uint8_t segment = 0;  // the last segment override
  int i = 0;
  for (; kind == Prefix && i < MaxInstructionBytes - 1; kind = kinds_[code[++i]]) {
    if (code[i] == Rep || code[i] == Repne) rep = code[i];
    if (code[i] == AddressSize) address32 = !address32;
    if (code[i] == OperandSize) operand32 = !operand32;
    if (isSegmentOverride(code[i])) override = true, segment = code[i];
  }
  if (address32 && !override) useStackForEbpDisp8(code + i);
  switch (kind) {
    case Pushf: pendingPushf_ = pending_ = true; break;
    case PushSp: pendingPushSp_ = pending_ = true; break;
    case ShiftByCl: shiftCountOfModel(code + i, operand32); break;
    case HoldsInterrupts: shadow_ = true; break;
    case MovSegment: shadow_ = ((code[i + 1] >> ModrmRegShift) & 7) == SsRegister; break;
    case String: return planString(code[i], rep, address32, operand32) ? NoFault : GeneralProtectionVector;
    case Divide: return quotientFits(code[i], code[i + 1], operand32) ? NoFault : DivideErrorVector;
    case Bound: return !address32 && !operand32 ? bound(code + i, i, segment) : NoFault;
    case Lacking: return refuse(code);
    case TwoByte: return instruction_set::lacksTwoByteOpcode(model_, code[i + 1]) ? refuse(code) : NoFault;
  }
  return NoFault;
}

int Cpu::refuse(const uint8_t* code) {
  // Name the first byte the model lacks: a prefix, the opcode, or the
  // opcode behind 0Fh; show the prefixes and the opcode.
  int i = 0, lacking = -1;
  for (; i < MaxInstructionBytes - 1 && instruction_set::isPrefix(code[i]); ++i)
    if (lacking < 0 && instruction_set::lacksByte(model_, code[i])) lacking = i;
  if (lacking < 0) lacking = i;
  const int opcodeBytes = i + (code[i] == instruction_set::TwoByteEscape ? 2 : 1);
  const ProcessorFault fault{model_, codeAddress(), hexBytes(std::span(code, static_cast<size_t>(opcodeBytes))),
                             instruction_set::nameOf(code[lacking], code[lacking + 1])};
  if (host_.lacksInstruction(fault)) {
    hostStop_ = true;
    return DoneHere;
  }
  // As a 186 or later does: the exception returns to the instruction.
  interrupt(InvalidOpcodeVector);
  restart_ = true;
  return DoneHere;
}

// The divisions whose divide error the library does not raise itself but
// leaves to the host's own division, which traps: AAM 0, and a signed
// division of the smallest dividend (EDX:EAX = -2^63, DX:AX = -2^31),
// whose quotient no divisor keeps within its register.
bool Cpu::quotientFits(uint8_t opcode, uint8_t next, bool operand32) const {
  const auto& x = emu_->x86;
  if (opcode == Aam) return next != 0;
  if (((next >> ModrmRegShift) & 7) != IdivReg) return true;
  return operand32 ? !(x.R_EDX == 0x80000000u && x.R_EAX == 0) : !(x.R_DX == 0x8000 && x.R_AX == 0);
}

// A string instruction runs at most the iterations left in the slice (so
// that one REP cannot overrun the budget or the timer's schedule) and, with
// 32-bit addressing, those that stay inside the 64 KB segment. A share
// shorter than the count is run with a smaller count; finishPrevious()
// puts the rest back and sends the processor to the instruction again.
// False: the first access lies beyond the segment's limit.
bool Cpu::planString(uint8_t opcode, uint8_t rep, bool address32, bool operand32) {
  namespace S = string_instruction;
  auto& x = emu_->x86;
  const uint32_t count = !rep ? 1 : address32 ? x.R_ECX : x.R_CX;
  if (count == 0) return true;
  uint64_t share = count;
  if (address32) {
    const unsigned bytes = S::elementBytes(opcode, operand32);
    const bool down = x.R_FLG & DirectionFlag;
    if (S::usesSource(opcode)) share = std::min<uint64_t>(share, S::iterationsInSegment(x.R_ESI, bytes, down));
    if (S::usesDestination(opcode)) share = std::min<uint64_t>(share, S::iterationsInSegment(x.R_EDI, bytes, down));
    if (share == 0) return false;
  }
  if (!rep) return true;
  share = std::min(share, sliceEnd_ - executed());
  pendingRep_ = pending_ = true;
  repAddress32_ = address32;
  repEndsOnZero_ = S::endsOnZeroFlag(opcode) ? rep : 0;
  repHeldBack_ = count - static_cast<uint32_t>(share);
  repStart_ = x.R_EIP;
  repCountBefore_ = static_cast<uint32_t>(share);
  if (repHeldBack_) setRepCount(repCountBefore_);
  return true;
}

void Cpu::setRepCount(uint32_t count) {
  if (repAddress32_) emu_->x86.R_ECX = count;
  else emu_->x86.R_CX = static_cast<uint16_t>(count);
}

// A fault raised before the instruction runs, with CS:IP at it: a general
// protection fault for an offset beyond FFFFh (the 386 in real mode), a
// divide error.
int Cpu::raiseFault(uint8_t vector) {
  if (host_.exception(vector)) {
    hostStop_ = true;
    return 1;
  }
  // Entering the handler takes a 386 some 37 clocks, about seven average
  // instructions; counting them also makes a handler that faults again at
  // once (the vector pointing at the faulting instruction) use up the
  // budget instead of looping for ever without running an instruction.
  constexpr uint64_t FaultEntryInstructions = 7;
  charge(FaultEntryInstructions);
  interrupt(vector);
  restart_ = true;
  return 1;
}

// libx86emu addresses [EBP + disp8] through DS; on the processor every
// EBP-based address defaults to SS. Telling the library the segment before
// it decodes the instruction does what an SS: prefix would.
void Cpu::useStackForEbpDisp8(const uint8_t* opcode) {
  const bool twoByte = opcode[0] == instruction_set::TwoByteEscape;
  const bool hasModrm = twoByte ? ModrmTwoByte[opcode[1]] : ModrmOneByte[opcode[0]];
  if (hasModrm && (opcode[twoByte ? 2 : 1] & ModRmMask) == EbpDisp8) emu_->x86.default_seg = emu_->x86.R_SS_SEL;
}

// BOUND r16, m16&16 as a 186 and later do it, which the library does not
// (with 32-bit operands or addresses it raises invalid opcode, as for a
// register operand). In the bounds the instruction is done here; outside
// them it raises the BOUND exception (INT 5), which returns to it.
int Cpu::bound(const uint8_t* opcode, int prefixBytes, uint8_t segment) {
  constexpr uint8_t BoundVector = 0x05;
  constexpr int Direct = 6;  // mod 0, r/m 6: a 16-bit address alone
  auto& x = emu_->x86;
  const uint8_t modrm = opcode[1];
  const int mod = modrm >> 6, rm = modrm & 7;
  if (mod == 3) return NoFault;
  const std::array<uint16_t, 8> base = {static_cast<uint16_t>(x.R_BX + x.R_SI),
                                        static_cast<uint16_t>(x.R_BX + x.R_DI),
                                        static_cast<uint16_t>(x.R_BP + x.R_SI),
                                        static_cast<uint16_t>(x.R_BP + x.R_DI),
                                        x.R_SI,
                                        x.R_DI,
                                        x.R_BP,
                                        x.R_BX};
  const std::array<uint16_t, 8> registers = {x.R_AX, x.R_CX, x.R_DX, x.R_BX, x.R_SP, x.R_BP, x.R_SI, x.R_DI};
  int displacementBytes = mod;
  uint16_t offset = base[rm];
  if (mod == 0 && rm == Direct) displacementBytes = 2, offset = 0;
  if (displacementBytes == 1) offset = static_cast<uint16_t>(offset + static_cast<int8_t>(opcode[2]));
  if (displacementBytes == 2) offset = static_cast<uint16_t>(offset + (opcode[2] | (opcode[3] << 8)));
  const bool stackBased = rm == 2 || rm == 3 || (rm == Direct && mod != 0);
  uint32_t segmentBase = stackBased ? x.R_SS_BASE : x.R_DS_BASE;
  switch (segment) {
    case 0x26: segmentBase = x.R_ES_BASE; break;
    case 0x2E: segmentBase = x.R_CS_BASE; break;
    case 0x36: segmentBase = x.R_SS_BASE; break;
    case 0x3E: segmentBase = x.R_DS_BASE; break;
    case 0x64: segmentBase = x.R_FS_BASE; break;
    case 0x65: segmentBase = x.R_GS_BASE; break;
  }
  const auto lower = static_cast<int16_t>(readMemory(segmentBase + offset, 2));
  const auto upper = static_cast<int16_t>(readMemory(segmentBase + static_cast<uint16_t>(offset + 2), 2));
  const auto value = static_cast<int16_t>(registers[(modrm >> ModrmRegShift) & 7]);
  const int bytes = prefixBytes + 2 + displacementBytes;
  traffic_.codeBytes += static_cast<unsigned>(bytes);
  traffic_.memoryReadBytes += 4;
  if (value < lower || value > upper) return BoundVector;
  charge(1);
  x.R_EIP = static_cast<uint16_t>(x.R_IP + bytes);
  restart_ = true;
  return DoneHere;
}

// An 8086 shifts and rotates by the whole count in CL, the 186 and later by
// CL mod 32; the library by CL whole, except that it takes an arithmetic
// right shift of a word by 16 or more mod 16. It is given a count with the
// model's result, and CL is put back afterwards. A shift of CL by itself
// is left to the library.
void Cpu::shiftCountOfModel(const uint8_t* opcode, bool operand32) {
  constexpr unsigned CountMask = 31;
  constexpr uint8_t ModRmRegisterCl = 0xC1;  // mod 3, r/m 1: CL (or CX)
  const uint8_t count = emu_->x86.R_CL;
  const uint8_t modrm = opcode[1];
  if ((modrm & ModRmMask) == ModRmRegisterCl) return;
  const unsigned width = opcode[0] == ShiftByteByClOpcode ? 8 : operand32 ? 32 : 16;
  unsigned n = model_ == CpuModel::I8086 ? count : count & CountMask;
  switch ((modrm >> ModrmRegShift) & 7) {
    case 0:  // ROL
    case 1:  // ROR: every 32 positions come round to the same
      n &= CountMask;
      break;
    case 2:  // RCL
    case 3:  // RCR: width + 1 positions with the carry
      n %= width + 1;
      break;
    case 7:  // SAR: from width - 1 on, every bit is the sign
      n = std::min(n, width - 1);
      break;
    default:  // SHL, SHR, SAL: from the width on, every bit is out
      n = std::min(n, CountMask);
      break;
  }
  if (n == count) return;
  emu_->x86.R_CL = static_cast<uint8_t>(n);
  restoreCl_ = count;
  pending_ = true;
}

bool Cpu::finishPrevious() {
  bool resume = false;
  pending_ = false;
  if (restoreCl_ >= 0) {
    emu_->x86.R_CL = static_cast<uint8_t>(restoreCl_);
    restoreCl_ = -1;
  }
  if (pendingPushSp_) {
    const uint32_t top = emu_->x86.R_SS_BASE + emu_->x86.R_SP;
    bus_.write8(top, static_cast<uint8_t>(emu_->x86.R_SP));
    bus_.write8(top + 1, static_cast<uint8_t>(emu_->x86.R_SP >> 8));
    pendingPushSp_ = false;
  }
  if (pendingPushf_) {
    // The library pushes bits 12-15 clear; put in what this processor shows.
    const uint32_t high = emu_->x86.R_SS_BASE + emu_->x86.R_SP + 1;
    const uint8_t pushed = bus_.read8(high);
    bus_.write8(high, static_cast<uint8_t>((pushed & 0x0F) | ((emu_->x86.R_FLG & UpperFlags) >> 8)));
    pendingPushf_ = false;
  }
  if (pendingRep_) {
    const uint32_t now = repAddress32_ ? emu_->x86.R_ECX : emu_->x86.R_CX;
    const uint32_t mask = repAddress32_ ? 0xFFFFFFFFu : 0xFFFFu;
    const uint32_t iterations = (repCountBefore_ - now) & mask;
    if (iterations > 1) repIterations_ += iterations - 1;
    pendingRep_ = false;
    if (repHeldBack_) {
      // The share ran out (not a REPE/REPNE ending on ZF): go on with the rest.
      const bool zero = emu_->x86.R_FLG & ZeroFlag;
      const bool endedOnFlag = (repEndsOnZero_ == Rep && !zero) || (repEndsOnZero_ == Repne && zero);
      resume = now == 0 && !endedOnFlag;
      setRepCount(now + repHeldBack_);
      repHeldBack_ = 0;
      if (resume) {
        // The instruction to run next, also for messages naming where the
        // run stopped.
        emu_->x86.R_EIP = emu_->x86.saved_eip = repStart_;
      }
    }
  }
  return resume;
}

// --- registers ----------------------------------------------------------------

BiosRegs Cpu::regs() const {
  const auto& x = emu_->x86;
  BiosRegs r;
  r.ax = x.R_AX, r.bx = x.R_BX, r.cx = x.R_CX, r.dx = x.R_DX;
  r.si = x.R_SI, r.di = x.R_DI, r.bp = x.R_BP;
  r.ds = x.R_DS, r.es = x.R_ES;
  r.carry = x.R_FLG & CarryFlag;
  r.zero = x.R_FLG & ZeroFlag;
  return r;
}

void Cpu::setRegs(const BiosRegs& r) {
  auto& x = emu_->x86;
  x.R_AX = r.ax, x.R_BX = r.bx, x.R_CX = r.cx, x.R_DX = r.dx;
  x.R_SI = r.si, x.R_DI = r.di, x.R_BP = r.bp;
  x86emu_set_seg_register(emu_, x.R_DS_SEL, r.ds);
  x86emu_set_seg_register(emu_, x.R_ES_SEL, r.es);
  x.R_FLG = (x.R_FLG & ~(CarryFlag | ZeroFlag)) | (r.carry ? CarryFlag : 0) | (r.zero ? ZeroFlag : 0);
}

void Cpu::start(FarPtr code, FarPtr stack, uint16_t dataSegment) {
  auto& x = emu_->x86;
  x86emu_set_seg_register(emu_, x.R_CS_SEL, code.segment);
  x86emu_set_seg_register(emu_, x.R_SS_SEL, stack.segment);
  x86emu_set_seg_register(emu_, x.R_DS_SEL, dataSegment);
  x86emu_set_seg_register(emu_, x.R_ES_SEL, dataSegment);
  x.R_EIP = code.offset;
  x.R_ESP = stack.offset;
  x.R_FLG = InterruptFlag;
  normaliseFlags();
}

FarPtr Cpu::codeAddress() const { return {emu_->x86.R_CS, emu_->x86.R_IP}; }

FarPtr Cpu::instructionAddress() const { return {emu_->x86.saved_cs, static_cast<uint16_t>(emu_->x86.saved_eip)}; }

FarPtr Cpu::stackAddress() const { return {emu_->x86.R_SS, emu_->x86.R_SP}; }

uint32_t Cpu::flags() const { return emu_->x86.R_FLG; }

void Cpu::push16(uint16_t value) {
  emu_->x86.R_SP = static_cast<uint16_t>(emu_->x86.R_SP - 2);
  writeMemory(emu_->x86.R_SS_BASE + emu_->x86.R_SP, value, 2);
}

uint16_t Cpu::pop16() {
  const uint16_t v = static_cast<uint16_t>(readMemory(emu_->x86.R_SS_BASE + emu_->x86.R_SP, 2));
  emu_->x86.R_SP = static_cast<uint16_t>(emu_->x86.R_SP + 2);
  return v;
}

void Cpu::interrupt(uint8_t vector) {
  auto& x = emu_->x86;
  normaliseFlags();
  push16(static_cast<uint16_t>(x.R_FLG));
  push16(x.R_CS);
  push16(x.R_IP);
  x.R_FLG &= ~(InterruptFlag | TrapFlag);
  x.R_EIP = bus_.hostRead16(vector * 4u);
  x86emu_set_seg_register(emu_, x.R_CS_SEL, bus_.hostRead16(vector * 4u + 2));
  shadow_ = false;
}

void Cpu::farReturn() {
  const uint16_t ip = pop16();
  const uint16_t cs = pop16();
  emu_->x86.R_EIP = ip;
  x86emu_set_seg_register(emu_, emu_->x86.R_CS_SEL, cs);
  ++hostInstructions_;
}

std::string Cpu::bytesAt(FarPtr where, int count) const {
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = bus_.hostRead8(memory_map::linear(where.segment, static_cast<uint16_t>(where.offset + i)));
  return hexBytes(bytes);
}

}  // namespace pcsim
