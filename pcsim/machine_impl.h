// Inside the simulated PC: the parts and the run loop that drives them.
// Private to pcsim; the DOS and BIOS services live in their own files.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/bus.h"
#include "pcsim/clock.h"
#include "pcsim/cpu.h"
#include "pcsim/machine.h"

namespace pcsim {

struct Machine::Impl final : CpuHost, BusObserver, MachineServices {
  Impl(MachineConfig config, std::unique_ptr<Card> card);

  // --- the run ----------------------------------------------------------
  void load(std::span<const uint8_t> program, std::string_view tail, ProgramFormat format);
  RunResult run();
  void step();
  RunResult result() const;
  // Ends the run (the first reason given wins).
  void stop(Outcome outcome, std::string message);
  void exitProgram(uint8_t code, std::string_view how);
  uint64_t now() const { return cpu.executed() + idleCycles; }
  void idleUntil(uint64_t cycle);
  // Calls the watcher if its time has come; schedules its next call.
  void callWatcher();
  void scheduleWatcher(double seconds);

  // --- services at the ROM stubs ------------------------------------------
  RomAction serviceInterrupt(int vector);
  void logCall(int vector, const BiosRegs& r);
  // Each returns false when the call cannot complete now (it stopped the
  // run, or waits for a key).
  bool dosCall(BiosRegs& r);  // INT 21h (dos_calls.cpp)
  void consoleOut(std::string text);
  bool keyboardCall(BiosRegs& r);  // INT 16h (bios_calls.cpp)
  bool timeCall(BiosRegs& r);      // INT 1Ah (bios_calls.cpp)
  FarPtr vector(int n) const;
  void setVector(int n, FarPtr to, std::string_view how);
  // "at CS:IP" of the current instruction, or "called from CS:IP" while
  // a call is serviced.
  std::string where() const;

  // --- CpuHost --------------------------------------------------------------
  RomAction atRom(uint32_t linear) override;
  bool exception(int vector) override;
  bool lacksInstruction(const ProcessorFault& fault) override;

  // --- BusObserver ------------------------------------------------------------
  void vectorWritten(int n) override;
  void strayWrite(uint32_t linear, uint8_t value, std::string_view where) override;
  void portWritten(uint16_t port, uint8_t value, std::string_view device) override;

  // --- MachineServices (for the card) -----------------------------------------
  uint8_t readMemory(uint32_t linear) const override { return bus.hostRead8(linear); }
  // The BIOS's stores (its data area, the blocks a program asks for at
  // ES:DI) take the processor's path: into the video window they go to the
  // card, into ROM nowhere.
  void writeMemory(uint32_t linear, uint8_t value) override { bus.write8(linear, value); }
  void spend(uint64_t instructions) override;
  double seconds() const override { return clock.seconds(now()); }
  void logEvent(std::string_view category, std::string text) override {
    events.add(category, std::move(text), cpu.executed());
  }
  bool logsTextOf(std::string_view category) const override { return events.takesText(category); }
  void unsupported(std::string text) override { stop(Outcome::Unsupported, text + " " + where()); }
  void addFarCallTrap(uint32_t linear, void (*routine)(void* self, BiosRegs&), void* self) override {
    traps.push_back({linear, routine, self});
  }

  MachineConfig config;
  std::unique_ptr<Card> card;
  EventLog events;
  VirtualClock clock;
  Bus bus;
  Cpu cpu;
  KeyQueue keys;
  std::string console;
  std::array<FarPtr, 256> powerOnVectors{};

  struct Trap {
    uint32_t linear;
    void (*routine)(void*, BiosRegs&);
    void* self;
  };
  std::vector<Trap> traps;

  bool loaded = false;
  uint16_t psp = 0;
  uint64_t idleCycles = 0;
  uint64_t nextTick = 1;                       // number of the next timer tick
  bool timerRequest = false;                   // IRQ0 raised and not yet taken
  std::optional<uint64_t> waitingForKeyUntil;  // cycle; a program waits in INT 16h

  std::optional<ProcessorFault> processorFault;
  Machine::Watcher watcher;
  uint64_t watchCycle = UINT64_MAX;  // when the watcher is called next

  std::optional<Outcome> stopped;
  std::string stopMessage;
  int exitCode = -1;
};

}  // namespace pcsim
