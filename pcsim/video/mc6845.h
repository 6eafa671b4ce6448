// The Motorola 6845 CRT controller of the CGA, MDA and Hercules cards: an
// index port and a data port in front of 18 registers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pcsim/video/card.h"
#include "pcsim/video/raster.h"

namespace pcsim::video {

class Mc6845 {
 public:
  enum Register : uint8_t {
    HorizontalTotal = 0,
    HorizontalDisplayed = 1,
    HorizontalSyncPosition = 2,
    SyncWidth = 3,
    VerticalTotal = 4,
    VerticalTotalAdjust = 5,
    VerticalDisplayed = 6,
    VerticalSyncPosition = 7,
    InterlaceMode = 8,
    MaxScanLine = 9,
    CursorStart = 10,
    CursorEnd = 11,
    StartAddressHigh = 12,
    StartAddressLow = 13,
    CursorHigh = 14,
    CursorLow = 15,
    LightPenHigh = 16,
    LightPenLow = 17,
    RegisterCount = 18
  };

  void selectIndex(uint8_t value) { index_ = value & 0x1F; }
  uint8_t index() const { return index_; }
  // Writes the selected register (light pen registers and indexes past
  // them ignore writes); returns false when nothing was written.
  bool writeData(uint8_t value);
  // Only the cursor and light pen registers can be read; the others read 0.
  uint8_t readData() const;
  uint8_t reg(Register r) const { return regs_[r]; }
  void load(const std::array<uint8_t, 12>& values);  // registers 0..11 in order

  int startAddress() const { return (regs_[StartAddressHigh] << 8) | regs_[StartAddressLow]; }
  int scanLinesPerRow() const { return regs_[MaxScanLine] + 1; }
  // Raster timing for a character clock of dotsPerChar dots.
  RasterTiming timing(double dotClockHz, int dotsPerChar) const;

  static std::string registerName(uint8_t index);

  // The cards decode the 6845 at every even (index) and odd (data) port of
  // an eight-port block (3B0h..3B7h on the MDA, 3D0h..3D7h on the CGA).
  static constexpr uint16_t PortBlock = 8;
  static bool inPortBlock(uint16_t port, uint16_t base) { return port >= base && port < base + PortBlock; }
  uint8_t portRead(uint16_t port) const { return (port & 1) ? readData() : 0xFF; }
  // The write, logged as the register it reaches.
  void portWrite(MachineServices& machine, uint16_t port, uint8_t value);

 private:
  std::array<uint8_t, RegisterCount> regs_{};
  uint8_t index_ = 0;
};

}  // namespace pcsim::video
