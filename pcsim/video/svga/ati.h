// ATI VGA Wonder (28800-5), 512 KB. The extended registers sit behind an
// index/data pair whose index port the BIOS names in the word at
// C000:0010h (01CEh on every card made). Register B2h is the bank
// register: in single-bank mode (BEh bit 3 clear) bits 1-4 give the 64 KB
// bank for reads and writes; in dual-bank mode bits 1-4 are the write bank
// and bit 0 with bits 5-7 the read bank. B0h reports the memory size in
// bits 3-4. The ROM holds "761295520" at C000:0031h and the chip revision
// at C000:0040h. (VGADOC ATI.TXT; Ralf Brown's interrupt list; 86Box's
// ATI 28800.) The BIOS's 640x480x256 mode is 62h.
#pragma once

#include "pcsim/video/svga/indexed_ports.h"

namespace pcsim::video::svga {

namespace ati {
constexpr uint16_t IndexPort = 0x1CE;  // the data port follows it
constexpr uint8_t IndexMask = 0xFF;    // all eight index bits
constexpr uint8_t Memory = 0xB0, Bank = 0xB2, Misc = 0xBE;
constexpr uint8_t MemoryBits = 0x18, MemoryIs512K = 0x10;  // B0h bits 3-4: 0 = 256K, 1 = 1M, 2 = 512K
constexpr uint8_t DualBank = 0x08;                         // BEh bit 3
constexpr uint8_t WriteBankShift = 1, BankField = 0x0F;    // B2h bits 1-4
constexpr uint8_t ReadBankLowShift = 5, ReadBankLow = 0x07, ReadBankHigh = 0x01;  // bits 5-7, bit 0
constexpr uint8_t Mode640x480x256 = 0x62;
constexpr uint16_t RomPortOffset = 0x10, RomSignatureOffset = 0x31, RomRevisionOffset = 0x40;
}  // namespace ati

class AtiCard : public IndexedPortCard {
 public:
  AtiCard();
  std::string_view name() const override { return "ati"; }

 protected:
  uint8_t kept(uint8_t index, uint8_t value) const override;
  void registerWritten(uint8_t index, uint8_t oldValue) override;
  void modeWasSet(bool extended) override;
  uint32_t displayStartHigh() const override;

 private:
  void updateBanks();
};

}  // namespace pcsim::video::svga
