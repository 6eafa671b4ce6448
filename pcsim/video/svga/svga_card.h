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

#include "pcsim/video/vga.h"

namespace pcsim::video::svga {

inline constexpr size_t Memory512K = 512 * 1024;
inline constexpr size_t Memory1M = 1024 * 1024;
inline constexpr uint32_t BankBytes = 0x10000;
inline constexpr uint16_t RomSegment = 0xC000;

// "bank <- 3", "bank <- read 1, write 2", "bank <- 3 + 0x1000": the text of
// the "bank" event a chip logs whenever a program writes a bank register.
std::string bankEventText(uint32_t readOffset, uint32_t writeOffset);

class SvgaCard : public VgaCard {
 public:
  Image render() const override;
  // The chips' shared BIOS, in svga_bios.cpp with the ROM helpers below.
  void videoBios(BiosRegs& regs) override;

  // Where the window's reads and writes land in video memory.
  uint32_t readBankOffset() const { return readOffset_; }
  uint32_t writeBankOffset() const { return writeOffset_; }

 protected:
  // The registers of a 640-pixel-wide 256-colour mode with the given
  // number of scan lines (480 or 400) and bytes per row.
  static BiosMode extendedMode(uint8_t number, int lines, uint16_t bytesPerRow);

  // chipMode: the extended mode the chip's BIOS sets with AH=00h (none for
  // a VGA whose only extension is a VESA BIOS). Any other number above the
  // VGA's modes, another chip's mode, is one this BIOS does not have: it
  // ignores the call, as the chips' BIOSes do, and the event log says so.
  SvgaCard(size_t memoryBytes, std::optional<BiosMode> chipMode);

  // Bank registers. selectBanks logs the "bank" event; the BIOS resets the
  // banks on a mode set without one.
  void selectBanks(uint32_t readOffset, uint32_t writeOffset);
  void selectBank(uint32_t offset) { selectBanks(offset, offset); }
  uint32_t bankOffset(bool write) const override { return write ? writeOffset_ : readOffset_; }
  // In the extended modes chain 4 is linear: offset o is byte o & 3 of
  // plane address o >> 2, so the pixels fill the whole video memory.
  PlaneAddress chain4Address(uint32_t offset) const override;

  // Enters an extended mode the way the chip's BIOS does (all registers,
  // banks at 0, then the chip's own registers through modeWasSet).
  void setExtendedMode(const BiosMode& mode, bool keepMemory);
  // After every BIOS mode set: the chip puts its extension registers in
  // the state its BIOS leaves them in.
  virtual void modeWasSet(bool /*extended*/) {}
  // Bits 16 and up of the display start address, from the chip's registers.
  virtual uint32_t displayStartHigh() const { return 0; }

  // ROM image: texts and words at fixed offsets, and the checksum byte
  // that makes all bytes add up to zero, as the BIOS's ROM scan expects.
  void putRomText(uint16_t offset, std::string_view text);
  void putRomWord(uint16_t offset, uint16_t value);
  void sealRom();

  size_t memoryBytes() const { return videoMemoryBytes(); }

 private:
  Image renderExtended() const;

  std::optional<BiosMode> chipMode_;
  bool extended_ = false;
  uint32_t readOffset_ = 0, writeOffset_ = 0;
};

}  // namespace pcsim::video::svga
