// The seam between the simulated PC and its display adapter.
//
// The machine (CPU, memory, DOS, BIOS, timer, keyboard) owns everything
// except the display: every port access in the adapter's ranges, every
// memory access to the video window A0000..BFFFF, the option ROM at C0000
// and the video BIOS (INT 10h) are handed to the one Card in the machine.
// A card models the hardware as its documentation describes it; it knows
// nothing about the program that runs. Its video BIOS is a class of its
// own (the *_bios.h files) that the card carries, as a card carries its
// ROM, and that programs the card through its registers and memory.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/picture.h"

namespace pcsim {

// A rendered screen is the host library's colour image: the visible picture
// of the current mode at its native resolution, row-major RGB.
using Rgb = showpic::format::Rgb;
using Image = showpic::format::RgbImage;

// The registers a BIOS service reads and returns, as 16-bit values. The
// machine copies them from and back to the CPU around each call.
struct BiosRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
  uint16_t ds = 0, es = 0;
  bool carry = false;
  bool zero = false;

  uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(bx & 0xFF); }
  uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
  uint8_t cl() const { return static_cast<uint8_t>(cx & 0xFF); }
  uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(dx & 0xFF); }
  uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
  void setAl(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
  void setAh(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
};

// What a card may use of the machine: guest memory (for BIOS buffers at
// ES:DI and the BIOS data area), the virtual clock (for retrace timing) and
// the event log.
class MachineServices {
 public:
  virtual ~MachineServices() = default;
  virtual uint8_t readMemory(uint32_t linear) const = 0;
  virtual void writeMemory(uint32_t linear, uint8_t value) = 0;
  // The BIOS routine being serviced did work that a real BIOS does in a
  // loop (clearing video memory, loading a font or a DAC block, scrolling):
  // it counts as that many instructions, against the run's budget and in
  // virtual time, so that a program calling it over and over pays what it
  // would on a PC and not many times that in host time.
  virtual void spend(uint64_t instructions) = 0;
  // Virtual time since power-on, in seconds, derived from the instructions run.
  virtual double seconds() const = 0;
  // One line in the event log, e.g. "port 3C4 <- 02 (sequencer index)".
  virtual void logEvent(std::string_view category, std::string text) = 0;
  // Whether the log still takes the text of events of the category. Once it
  // only counts them, an event is logged with an empty text: a program
  // writing a port in a loop then costs no text per write.
  virtual bool logsTextOf(std::string_view category) const = 0;
  // A BIOS function the card does not provide: the run stops with an
  // error naming the call.
  virtual void unsupported(std::string text) = 0;
  // Make the CPU jump to a C++ routine when it executes the given ROM
  // address (used for far-called BIOS entry points such as a VESA window
  // function). The routine gets the registers and returns with a far RET.
  virtual void addFarCallTrap(uint32_t linear, void (*routine)(void* self, BiosRegs&), void* self) = 0;
};

class Card {
 public:
  virtual ~Card() = default;

  // Short name as used by `showpic run --adapter` ("vga", "ega", ...).
  virtual std::string_view name() const = 0;

  // Called once when the machine is built, before anything runs.
  virtual void attach(MachineServices& machine) = 0;

  // Port I/O. The machine asks ownsPort first; a port no device owns reads
  // as 0xFF (an open bus) and ignores writes. A 16-bit access is two 8-bit
  // accesses, the low byte to the port itself and the high byte to port + 1.
  virtual bool ownsPort(uint16_t port) const = 0;
  virtual uint8_t in8(uint16_t port) = 0;
  virtual void out8(uint16_t port, uint8_t value) = 0;

  // Memory in the video window (linear 0xA0000..0xBFFFF). Return false when
  // the card decodes nothing at that address: reads then see an open bus
  // (0xFF) and writes vanish, as on a real PC.
  virtual bool readVideo(uint32_t linear, uint8_t& value) = 0;
  virtual bool writeVideo(uint32_t linear, uint8_t value) = 0;

  // The option ROM mapped at C000:0000 (empty for cards without one).
  virtual std::span<const uint8_t> rom() const = 0;

  // The video BIOS, INT 10h. Reports unknown functions through
  // MachineServices::unsupported.
  virtual void videoBios(BiosRegs& regs) = 0;

  // The BIOS mode number currently set (7 for monochrome text, 3 for colour
  // text, 0x13, ...), or -1 for a mode set by ports alone (Hercules graphics).
  virtual int currentMode() const = 0;

  // True in a text mode.
  virtual bool inTextMode() const = 0;

  // The visible screen of the current mode.
  virtual Image render() const = 0;
};

// The cards the machine can be built with, by name; nullptr for an unknown
// name. "none" is a machine with no display adapter at all.
std::unique_ptr<Card> makeCard(std::string_view name);
std::vector<std::string> cardNames();

}  // namespace pcsim
