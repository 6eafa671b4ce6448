// Paradise PVGA1A (Western Digital), 512 KB. Its extension registers are
// Graphics Controller indexes 09h..0Fh: PR0A (09h) and PR0B (0Ah) are the
// bank registers in 4 KB units, PR1 (0Bh) the memory configuration, PR2..
// PR4 (0Ch..0Eh) video and CRT control, and PR5 (0Fh) the lock: while its
// low three bits are not 101b, PR0A..PR4 ignore writes and read as 00h
// (WD PVGA1A data book; VGADOC; DOSBox's PVGA1A, which this matches).
// The BIOS's 640x480x256 mode is 5Fh; its ROM has "VGA=" at C000:007Dh.
#pragma once

#include <array>

#include "pcsim/video/svga/svga_card.h"

namespace pcsim::video::svga {

namespace paradise {
constexpr uint8_t Pr0a = 0x09, Pr0b = 0x0A, Pr1 = 0x0B, Pr2 = 0x0C, Pr3 = 0x0D, Pr4 = 0x0E, Pr5 = 0x0F;
constexpr uint8_t Unlock = 0x05, LockMask = 0x07;
constexpr uint8_t BankMask = 0x7F;  // PR0A/PR0B bits 0-6: 128 banks of 4 KB
constexpr uint32_t BankUnit = 4 * 1024;
constexpr uint8_t Pr1MemoryMask = 0xC0, Pr1Memory512K = 0x80;  // read-only memory size bits
constexpr uint8_t Pr1DualBank = 0x08;                          // PR0B maps A0000h..A7FFFh
constexpr uint8_t Pr3StartShift = 3, Pr3StartMask = 0x03;      // display start bits 16-17
constexpr uint8_t Mode640x480x256 = 0x5F;
constexpr uint16_t RomSignatureOffset = 0x7D;
}  // namespace paradise

class ParadiseCard : public SvgaCard {
 public:
  ParadiseCard();
  std::string_view name() const override { return "paradise"; }

 protected:
  bool writeExtended(Block block, uint8_t index, uint8_t value) override;
  std::optional<uint8_t> readExtended(Block block, uint8_t index) const override;
  void modeWasSet(bool extended) override;
  uint32_t displayStartHigh() const override;

 private:
  bool locked() const { return (pr5_ & paradise::LockMask) != paradise::Unlock; }
  uint8_t& pr(uint8_t index) { return pr_[index - paradise::Pr0a]; }
  uint8_t pr(uint8_t index) const { return pr_[index - paradise::Pr0a]; }

  std::array<uint8_t, paradise::Pr5 - paradise::Pr0a> pr_{};  // PR0A..PR4
  uint8_t pr5_ = 0;                                           // locked at power-on
};

}  // namespace pcsim::video::svga
