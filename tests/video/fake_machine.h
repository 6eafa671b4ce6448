// A tiny machine for driving a display adapter model directly: flat
// memory, a clock the test sets, and the event log and unsupported calls
// kept for inspection.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pcsim/video/card.h"

namespace pcsim::video::testing {

class FakeMachine : public MachineServices {
 public:
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x110000, 0);
  double now = 0;
  std::vector<std::pair<std::string, std::string>> events;
  std::vector<std::string> unsupportedCalls;

  uint8_t readMemory(uint32_t linear) const override { return memory.at(linear); }
  void writeMemory(uint32_t linear, uint8_t value) override { memory.at(linear) = value; }
  void spend(uint64_t instructions) override { spent += instructions; }
  uint64_t spent = 0;
  double seconds() const override { return now; }
  void logEvent(std::string_view category, std::string text) override {
    events.emplace_back(std::string(category), std::move(text));
  }
  bool logsTextOf(std::string_view) const override { return true; }
  void unsupported(std::string text) override { unsupportedCalls.push_back(std::move(text)); }
  void addFarCallTrap(uint32_t, void (*)(void*, BiosRegs&), void*) override {}

  bool logged(std::string_view category, std::string_view text) const {
    for (const auto& [c, t] : events)
      if (c == category && t == text) return true;
    return false;
  }
};

// A card attached to a fake machine, with the accesses a program makes.
struct Rig {
  FakeMachine machine;
  std::unique_ptr<Card> card;

  explicit Rig(std::string_view name) : card(makeCard(name)) { card->attach(machine); }

  void out(uint16_t port, uint8_t value) {
    if (card->ownsPort(port)) card->out8(port, value);
  }
  uint8_t in(uint16_t port) { return card->ownsPort(port) ? card->in8(port) : 0xFF; }
  void outIndexed(uint16_t port, uint8_t index, uint8_t value) {
    out(port, index);
    out(static_cast<uint16_t>(port + 1), value);
  }
  void poke(uint16_t segment, uint16_t offset, uint8_t value) {
    card->writeVideo((static_cast<uint32_t>(segment) << 4) + offset, value);
  }
  // Reads as the CPU would: 0xFF where the card decodes nothing.
  uint8_t peek(uint16_t segment, uint16_t offset) {
    uint8_t v = 0xFF;
    return card->readVideo((static_cast<uint32_t>(segment) << 4) + offset, v) ? v : uint8_t{0xFF};
  }
  bool decodes(uint16_t segment, uint16_t offset) {
    uint8_t v;
    return card->readVideo((static_cast<uint32_t>(segment) << 4) + offset, v);
  }
  BiosRegs bios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t es = 0, uint16_t di = 0) {
    BiosRegs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.es = es;
    r.di = di;
    card->videoBios(r);
    return r;
  }
  void setMode(uint8_t mode) { bios(mode); }
  uint8_t bdaByte(uint32_t linear) const { return machine.memory[linear]; }
};

}  // namespace pcsim::video::testing
