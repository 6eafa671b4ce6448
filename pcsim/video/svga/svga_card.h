// What the Super VGA chips modelled here share: a VGA with more video
// memory than the IBM card's 256 KB, a BIOS mode of 640x480 with 256
// colours whose pixels lie one after another in video memory, bank
// registers that move the 64 KB window at A0000h over that memory, and an
// option ROM that carries the chip maker's marks.
//
// In the extended 256-colour modes the chip fetches one pixel per dot
// clock, eight pixels (two plane addresses of four bytes) per character
// clock: the screen is (horizontal display end + 1) x 8 pixels wide, the
// CRTC start address counts plane addresses (four pixels), and the offset
// register counts eight bytes per row, as in the chips' data books.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pcsim/video/svga/svga_bios.h"
#include "pcsim/video/vga.h"

namespace pcsim::video::svga {

inline constexpr size_t Memory512K = 512 * 1024;
inline constexpr size_t Memory1M = 1024 * 1024;
inline constexpr uint32_t BankBytes = 0x10000;

// "bank <- 3", "bank <- read 1, write 2", "bank <- 3 + 0x1000": the text of
// the "bank" event a chip logs whenever a program writes a bank register.
std::string bankEventText(uint32_t readOffset, uint32_t writeOffset);

class SvgaCard : public VgaCard {
 public:
  Image render() const override;

  // Where the window's reads and writes land in video memory.
  uint32_t readBankOffset() const { return readOffset_; }
  uint32_t writeBankOffset() const { return writeOffset_; }

  // For the BIOS. Bank registers: selectBanks logs the "bank" event.
  void selectBanks(uint32_t readOffset, uint32_t writeOffset);
  void selectBank(uint32_t offset) { selectBanks(offset, offset); }
  // Before a mode set: the banks at 0, without the event, and chain 4
  // linear (an extended mode) or as on the VGA.
  void resetForModeSet(bool extended);
  // After every BIOS mode set: the chip puts its extension registers in
  // the state its BIOS leaves them in.
  virtual void modeWasSet(bool /*extended*/) {}
  size_t memoryBytes() const { return videoMemoryBytes(); }

 protected:
  // chipMode: the chip's own mode, which its BIOS (SvgaBios) sets.
  SvgaCard(size_t memoryBytes, std::optional<PlanarBios::Mode> chipMode);

  uint32_t bankOffset(bool write) const override { return write ? writeOffset_ : readOffset_; }
  // In the extended modes chain 4 is linear: offset o is byte o & 3 of
  // plane address o >> 2, so the pixels fill the whole video memory.
  PlaneAddress chain4Address(uint32_t offset) const override;

  // Bits 16 and up of the display start address, from the chip's registers.
  virtual uint32_t displayStartHigh() const { return 0; }

  // ROM image: texts and words at fixed offsets, and the checksum byte
  // that makes all bytes add up to zero, as the BIOS's ROM scan expects.
  void putRomText(uint16_t offset, std::string_view text);
  void putRomWord(uint16_t offset, uint16_t value);
  void sealRom();

 private:
  Image renderExtended() const;

  bool extended_ = false;
  uint32_t readOffset_ = 0, writeOffset_ = 0;
};

}  // namespace pcsim::video::svga
