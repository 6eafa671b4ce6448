// Memory and I/O ports as the processor sees them. RAM, the ROMs and the
// high memory area live in one flat array; the video window and the
// card's ports go to the Card. Every write the processor makes is checked
// against what a well-behaved program may change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pcsim/memory_map.h"
#include "pcsim/video/card.h"

namespace pcsim {

// Told about the writes worth reporting.
class BusObserver {
 public:
  virtual ~BusObserver() = default;
  // A byte of interrupt vector n changed.
  virtual void vectorWritten(int n) = 0;
  // A write outside the program's memory, the vector table, the BIOS data
  // area and the video window. `where` names what was hit.
  virtual void strayWrite(uint32_t linear, uint8_t value, std::string_view where) = 0;
  // A port write to a port the card does not own.
  virtual void portWritten(uint16_t port, uint8_t value, std::string_view device) = 0;
};

class Bus {
 public:
  // The 8259 interrupt controller's ports. The machine models its mask
  // register and its in-service bits: an interrupt taken blocks its line
  // until the handler writes an end-of-interrupt command.
  static constexpr uint16_t PicCommandPort = 0x20;
  static constexpr uint16_t PicMaskPort = 0x21;
  static constexpr uint8_t NonSpecificEoi = 0x20;
  static constexpr uint8_t SpecificEoi = 0x60;  // + the line's number

  Bus(Card& card, BusObserver& observer);

  // The processor's side.
  uint8_t read8(uint32_t linear);
  void write8(uint32_t linear, uint8_t value);
  uint8_t in8(uint16_t port);
  void out8(uint16_t port, uint8_t value);

  // The machine's own side (loader, BIOS and DOS services, the card):
  // the flat array, without checks or side effects.
  uint8_t hostRead8(uint32_t linear) const;
  uint16_t hostRead16(uint32_t linear) const;
  void hostWrite8(uint32_t linear, uint8_t value);
  void hostWrite16(uint32_t linear, uint16_t value);
  void hostWrite(uint32_t linear, std::span<const uint8_t> bytes);
  // Direct view of the array (at most AddressSpaceEnd bytes) for decoding
  // instructions; never covers the video window's contents.
  const uint8_t* array() const { return memory_.data(); }

  // Marks [begin, end) as the program's own memory; only the part below the
  // video window counts, so an area never covers video memory or ROM.
  void allowWrites(uint32_t begin, uint32_t end);

  // The line cannot interrupt: masked, or its last interrupt not yet ended.
  bool irqBlocked(int irq) const { return ((picMask_ | picInService_) >> irq) & 1; }
  // The processor takes the line's interrupt.
  void acknowledgeIrq(int irq) { picInService_ |= static_cast<uint8_t>(1u << irq); }

 private:
  bool allowed(uint32_t linear) const;
  void writeRam(uint32_t linear, uint8_t value);

  Card& card_;
  BusObserver& observer_;
  std::vector<uint8_t> memory_;
  struct Area {
    uint32_t begin, end;
  };
  std::vector<Area> allowed_;
  uint8_t picMask_ = 0;
  uint8_t picInService_ = 0;
};

}  // namespace pcsim
