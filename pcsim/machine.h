// The simulated PC: an 8086, 186, 286 or 386 in real mode
// with 640 KB of memory, MS-DOS 5 as far as a small DOS program needs it,
// the PC BIOS (timer, keyboard, time of day), and one display card.
// It runs a real DOS program headless and reports what it did.
//
//   pcsim::Machine m({.adapter = "vga", .keys = pcsim::parseKeyScript("enter@2s")});
//   m.load(exeBytes, " /W05");
//   pcsim::RunResult r = m.run();
//   // r.outcome, r.exitCode, r.console, m.screen(), m.events()
//
// Time inside the machine is virtual: it advances with every instruction
// executed (each iteration of a rep-prefixed string instruction counts as
// one) at MachineConfig::instructionsPerSecond, and jumps ahead while the
// processor halts or a program waits in the BIOS for a key. The timer
// ticks at the PC's 18.2065 Hz of that virtual time, so a run takes the
// same course on every host, however fast.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_error.h"
#include "pcsim/events.h"
#include "pcsim/keys.h"
#include "pcsim/video/card.h"

namespace pcsim {

// Which processor the machine has. Each runs the instructions its
// processor has and refuses the rest with a processor fault (the run stops,
// ProcessorFault says which instruction and where):
//  - the 8086 (and 8088) has none of the 186's additions (PUSHA/POPA,
//    BOUND, PUSH and IMUL with immediates, INS/OUTS, shifts by an
//    immediate, ENTER/LEAVE), no 0Fh opcodes (0Fh is POP CS), no FS/GS
//    and no 32-bit operand or address size;
//  - the 186 has its additions but nothing of the 286's;
//  - the 286 has the 0Fh opcodes of its protected mode only, and no FS/GS
//    or 32-bit sizes;
//  - the 386 lacks the 0Fh opcodes of the 486 and later (BSWAP, XADD,
//    CMPXCHG, CPUID, CMOVcc, ...).
// A 186 or later raises the invalid-opcode exception (INT 6) for what it
// lacks: a program that took that vector gets it; an 8086 has no such
// exception. The models also differ where the classic processor checks
// look: PUSHF shows FLAGS bits 12-15 always set on an 8086 and 186, always
// clear on a 286 in real mode, and what the program put there on a 386
// (bits 12-14, IOPL and NT); PUSH SP stores SP as it is after the push on
// an 8086 and 186, as it was before from the 286 on; an 8086 shifts and
// rotates by all of CL, the others by CL mod 32.
enum class CpuModel { I8086, I186, I286, I386 };

// "8086", "186", "286", "386": the names `showpic run --cpu` takes.
std::string_view cpuModelName(CpuModel model);
std::span<const CpuModel> cpuModels();  // oldest first
// The model of that name, or nothing.
std::optional<CpuModel> cpuModelNamed(std::string_view name);

// A 386DX at about 25 MHz averages some five million instructions a second.
inline constexpr uint32_t DefaultInstructionsPerSecond = 5'000'000;

struct MachineConfig {
  // The display card, by its `showpic run --adapter` name (cardNames()).
  std::string adapter = "vga";
  CpuModel cpu = CpuModel::I386;
  // A run stops with BudgetExhausted after this many instructions (about
  // 3 s of host time at the 30-odd million a second this machine runs, and
  // 20 s of virtual time; the viewer shows a 640x480 picture with a fade in
  // under 10 million) ...
  uint64_t instructionBudget = 100'000'000;
  // ... or when virtual time passes this many seconds (a program that
  // sleeps for ever with HLT executes few instructions).
  double secondsLimit = 600;
  // ... or when the program has printed this many bytes through DOS (a
  // program printing in a loop would fill the host's memory).
  uint64_t consoleLimit = 256 * 1024;
  // The keys typed during the run (parseKeyScript).
  std::vector<ScriptedKey> keys;
  // The virtual clock: instructions per virtual second.
  uint32_t instructionsPerSecond = DefaultInstructionsPerSecond;
  // Log every DOS and BIOS call the machine services, with its registers,
  // in the event category "call" (for finding out what a program does).
  bool logCalls = false;
  // Called with every event as it happens (EventLog::setListener).
  std::function<void(const Event&)> eventListener;
};

enum class Outcome {
  Exited,           // the program ended through DOS; exitCode holds its code
  WaitingForKey,    // it waits for a key and the script has none left
  BudgetExhausted,  // instruction budget, virtual time or console output limit reached
  Fault,            // processor exception or a hang the machine can see
  Unsupported,      // a DOS or BIOS call this machine does not provide
};
std::string outcomeName(Outcome outcome);

// A real-mode far address.
struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t linear() const { return (static_cast<uint32_t>(segment) << 4) + offset; }
  bool operator==(const FarPtr&) const = default;
};

// An instruction the machine's processor model does not have, met at
// `at`: the run stops there before it executes.
struct ProcessorFault {
  CpuModel cpu = CpuModel::I386;
  FarPtr at;
  std::string bytes;        // its prefixes and opcode bytes, "F3 66 A5"
  std::string instruction;  // what the processor lacks: "PUSHA", "operand-size prefix 66"
  // "processor fault: the 8086 has no PUSHA (60) at 1234:0100"
  std::string text() const;
};

// What the processor moved over its bus: every instruction byte it fetched
// and every byte it read or wrote in memory (each iteration of a REP
// string instruction included) and through the ports. An 8088 moves one
// byte in each bus cycle, so these counts are what a program costs there.
struct BusTraffic {
  uint64_t codeBytes = 0;         // instruction bytes fetched
  uint64_t memoryReadBytes = 0;   // data bytes read from memory, video memory included
  uint64_t memoryWriteBytes = 0;  // data bytes written, video memory included
  uint64_t videoReadBytes = 0;    // of those, in the video window A0000h-BFFFFh
  uint64_t videoWriteBytes = 0;
  uint64_t portBytes = 0;  // bytes moved by IN and OUT (and INS, OUTS)
  uint64_t dataBytes() const { return memoryReadBytes + memoryWriteBytes; }
  // All bus cycles an 8-bit bus takes for this traffic.
  uint64_t busBytes() const { return codeBytes + dataBytes() + portBytes; }
  BusTraffic operator-(const BusTraffic& earlier) const;
};

struct RunResult {
  Outcome outcome = Outcome::Fault;
  int exitCode = -1;  // 0..255 after Exited, else -1
  // All DOS console output so far, bytes as printed. DOS writes it through
  // the video BIOS's teletype too, so it also shows on a text screen.
  std::string console;
  std::string message;  // one line saying why the run stopped
  uint64_t instructions = 0;
  double seconds = 0;        // virtual time since power-on
  uint64_t strayWrites = 0;  // events().count("stray-write")
  bool textMode = false;     // the card is in a text mode at the end
  // Interrupt vectors that differ from their power-on values.
  std::vector<int> changedVectors;
  // Set when the run stopped on an instruction the processor lacks.
  std::optional<ProcessorFault> processorFault;
  BusTraffic bus;  // since power-on
};

// How load() treats the bytes: as DOS does a file with an MZ header, or as
// a .COM image (loaded at offset 100h of its segment).
enum class ProgramFormat { Exe, Com };

// The program cannot be loaded: not an executable, truncated, too big.
// The machine is handed bytes: the file is left for the caller to name.
class LoadError : public showpic::FileError {
 public:
  using showpic::FileError::FileError;
};

class Machine {
 public:
  // Builds the machine with the card named in the configuration; throws
  // display::UnknownAdapter for an unknown adapter name.
  explicit Machine(MachineConfig config);
  // Builds it around the given card (tests use their own).
  Machine(MachineConfig config, std::unique_ptr<Card> card);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Loads the program as DOS would: program segment prefix with the command
  // tail, image, relocations, registers. The tail is stored exactly as
  // given (at most 126 characters); DOS's command interpreter passes the
  // blank that separated it from the program name, so " /VER" is what a
  // user typing "PROG /VER" produces. Throws LoadError with a clear message.
  // Call once, before run().
  void load(std::span<const uint8_t> program, std::string_view commandTail = {},
            ProgramFormat format = ProgramFormat::Exe);

  // Runs until the program exits, waits for a key that will never come,
  // faults, calls something unsupported or uses up its budget. After
  // WaitingForKey, pressKey() and run() again continue the same program;
  // after the other outcomes run() returns the same result again.
  RunResult run();

  // Types a key now (or at key.atSeconds if that is later).
  void pressKey(ScriptedKey key);

  // Lets the caller look at the machine at moments of virtual time, e.g.
  // to take frames of the screen: between two instructions, once virtual
  // time has reached `at`, `watcher` is called with the time and returns
  // the time it wants to be called next (infinity: not again). While the
  // machine idles (HLT, a wait for a key) time jumps, and the watcher comes
  // late, with the time it is then; nothing on the screen changes while
  // nothing runs. One watcher at a time.
  using Watcher = std::function<double(double seconds)>;
  void watch(double at, Watcher watcher);

  // The visible screen of the current mode, at least 1x1: a CRTC
  // programmed to display no characters or no rows (a zero in its
  // displayed-count register) shows a black face, which is one black dot
  // here, so that everything that stores or scales a screen has a pixel.
  Image screen() const;
  Card& card();
  const EventLog& events() const;

  // Guest memory as the processor sees it (the video window goes to the
  // card, like a processor read). poke writes RAM without any checks.
  uint8_t peek(uint32_t linear) const;
  uint16_t peek16(uint32_t linear) const;
  void poke(uint32_t linear, uint8_t value);

  FarPtr vector(int n) const;       // current interrupt vector table entry
  uint16_t programSegment() const;  // segment of the loaded program's PSP
  uint64_t instructions() const;
  double seconds() const;
  BusTraffic busTraffic() const;  // since power-on

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pcsim
