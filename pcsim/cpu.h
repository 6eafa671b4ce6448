// The processor: libx86emu's interpreter in real mode, with every memory
// and port access routed to the Bus, and the bookkeeping the library does
// not do itself:
//  - the instruction count includes every iteration of a rep-prefixed
//    string instruction (the library counts the whole loop as one), and a
//    slice ends on the iteration it was asked for: a long REP runs in
//    shares and resumes, as after an interrupt;
//  - a string instruction with 32-bit addressing faults where its offset
//    leaves the 64 KB segment, before that access (the library would run
//    the whole loop first);
//  - the divide errors of AAM 0 and of a signed division of the smallest
//    dividend are raised here (the library would trap in the host);
//  - the chosen processor model: an instruction it lacks is refused before
//    it runs (instruction_set.h); FLAGS bits 12-15 read as that processor
//    reports them through PUSHF (the library always pushes them clear);
//    an 8086 and 186 push SP as it is after the decrement; an 8086 shifts
//    by all of CL, the others by CL mod 32; BOUND, which the library lacks;
//  - the bus traffic: instruction bytes fetched, data bytes read and
//    written, video memory apart, port bytes;
//  - interrupt delivery points: a hardware interrupt is taken only
//    between instructions, with IF set, and not right after STI, MOV SS
//    or POP SS (the library does not model that shadow);
//  - execution reaching ROM (C0000h and up) is reported to the host, which
//    services BIOS calls there;
//  - [EBP + disp8] addresses through SS (the library uses DS).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pcsim/bus.h"
#include "pcsim/machine.h"
#include "pcsim/video/card.h"

struct x86emu_s;

namespace pcsim {

// What to do when execution reaches a ROM address.
enum class RomAction {
  Execute,  // carry on with the instruction there
  Restart,  // the host moved CS:IP (a far return done in C++): go on from there
  Stop,     // end the run here; the instruction there has not run
};

class CpuHost {
 public:
  virtual ~CpuHost() = default;
  virtual RomAction atRom(uint32_t linear) = 0;
  // A processor exception (divide error, invalid opcode, general
  // protection). True: the host ends the run; false: deliver it through the
  // program's own vector.
  virtual bool exception(int vector) = 0;
  // The processor model lacks the instruction at CS:IP. True: the host
  // ended the run; false: raise the invalid-opcode exception through the
  // program's own vector (a 186 or later; an 8086 has no such exception,
  // there the host must end the run).
  virtual bool lacksInstruction(const ProcessorFault& fault) = 0;
};

class Cpu {
 public:
  enum class Stop {
    Slice,        // the requested number of instructions ran
    Interrupt,    // a wanted interrupt can be taken now
    Halt,         // HLT: the processor waits for an interrupt
    Host,         // the host asked to stop (stop(), RomAction::Stop, exception),
                  // or the program left real mode
    Unexplained,  // the interpreter stopped for a reason of its own
  };

  static constexpr uint32_t CarryFlag = 0x0001;
  static constexpr uint32_t ZeroFlag = 0x0040;
  static constexpr uint32_t TrapFlag = 0x0100;
  static constexpr uint32_t InterruptFlag = 0x0200;
  static constexpr uint8_t InvalidOpcodeVector = 0x06;

  Cpu(Bus& bus, CpuHost& host, CpuModel model);
  ~Cpu();
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  // Runs until `instructions` more have executed (each iteration of a rep
  // loop counted) or something else stops it.
  Stop run(uint64_t instructions);
  // Ends the current run after the current instruction; for the host's
  // callbacks.
  void stop();
  // Makes run() return Stop::Interrupt at the next point where a hardware
  // interrupt can be taken.
  void wantInterrupt(bool want) { wantInterrupt_ = want; }

  uint64_t executed() const;
  const BusTraffic& traffic() const { return traffic_; }
  // CR0.PE: the program left real mode.
  bool protectedMode() const;
  // EIP, which a 32-bit jump can put beyond the segment's 64 KB.
  uint32_t instructionPointer() const;

  BiosRegs regs() const;
  void setRegs(const BiosRegs& regs);  // general, DS, ES, CF and ZF
  void start(FarPtr code, FarPtr stack, uint16_t dataSegment);
  FarPtr codeAddress() const;         // CS:IP now
  FarPtr instructionAddress() const;  // CS:IP of the instruction executing
  FarPtr stackAddress() const;        // SS:SP
  uint32_t flags() const;
  bool interruptsEnabled() const { return flags() & InterruptFlag; }
  // True right after an instruction that holds off interrupts for one more.
  bool inShadow() const { return shadow_; }

  // Enters an interrupt as the hardware does: pushes FLAGS, CS and IP,
  // clears IF and TF, jumps through the vector.
  void interrupt(uint8_t vector);
  // A far return (RETF) done by the host.
  void farReturn();
  // Counts work the host did for the program as that many instructions.
  void charge(uint64_t instructions) { hostInstructions_ += instructions; }
  // The bytes at CS:IP, for messages ("0F FF 12 34").
  std::string bytesAt(FarPtr where, int count) const;

 private:
  static unsigned onMemory(x86emu_s* emu, uint32_t addr, uint32_t* val, unsigned type);
  static int onInterrupt(x86emu_s* emu, uint8_t vector, unsigned type);
  static int onCode(x86emu_s* emu);
  int beforeInstruction();
  bool finishPrevious();
  int classify(uint32_t linear);
  bool quotientFits(uint8_t opcode, uint8_t next, bool operand32) const;
  bool planString(uint8_t opcode, uint8_t rep, bool address32, bool operand32);
  void setRepCount(uint32_t count);
  int raiseFault(uint8_t vector);
  int refuse(const uint8_t* code);
  int bound(const uint8_t* opcode, int prefixBytes, uint8_t segment);
  void shiftCountOfModel(const uint8_t* opcode, bool operand32);
  void useStackForEbpDisp8(const uint8_t* opcode);
  void normaliseFlags();
  uint32_t readMemory(uint32_t addr, unsigned bytes);
  void writeMemory(uint32_t addr, uint32_t value, unsigned bytes);
  void push16(uint16_t value);
  uint16_t pop16();

  Bus& bus_;
  CpuHost& host_;
  x86emu_s* emu_;
  CpuModel model_;
  // What the decoder before each instruction does with each first byte, for
  // this model (the Kind values of cpu.cpp).
  std::array<uint8_t, 256> kinds_;
  uint32_t flagsKeep_, flagsSet_;  // the model's FLAGS bits 12-15
  BusTraffic traffic_;

  uint64_t repIterations_ = 0;     // counted beyond one per rep instruction
  uint64_t hostInstructions_ = 0;  // instructions the host performed (RETF, BIOS work)
  bool wantInterrupt_ = false;
  bool shadow_ = false;
  // What the instruction being executed needs once it is done.
  bool pending_ = false;  // any of these
  bool pendingPushf_ = false;
  bool pendingPushSp_ = false;
  int restoreCl_ = -1;  // CL to put back after a shift by CL
  bool pendingRep_ = false;
  bool repAddress32_ = false;
  uint32_t repCountBefore_ = 0;  // the count the library was given
  uint32_t repHeldBack_ = 0;     // the part of the count beyond this share
  uint32_t repStart_ = 0;        // EIP of its first prefix
  uint8_t repEndsOnZero_ = 0;    // REPE or REPNE of a CMPS or SCAS, else 0
  uint64_t sliceEnd_ = 0;        // executed() at which the slice ends
  // Why the library's run loop returned.
  bool hostStop_ = false;
  bool interruptStop_ = false;
  bool restart_ = false;
  bool sliceDone_ = false;
};

}  // namespace pcsim
