// Oak Technology OTI-067, 512 KB. The extended registers sit behind the
// index port 3DEh and the data port 3DFh. The index register holds five
// bits; its top three bits read back the chip's identification, 010b on
// the OTI-067, so that after an index write of 1Ah port 3DEh reads 5Ah
// (the OTI-077 reads 101b there). Extended register 11h selects the banks,
// 64 KB each: bits 0-3 the read bank, bits 4-7 the write bank. Registers
// 14h and 16h carry display start bits 16 and 17 in bit 3. (VGADOC
// OAK.TXT; 86Box's Oak OTI-037C/067/077.) The BIOS's 640x480x256 mode is
// 53h.
#pragma once

#include "pcsim/video/svga/indexed_ports.h"

namespace pcsim::video::svga {

namespace oak {
constexpr uint16_t IndexPort = 0x3DE;  // the data port follows it
constexpr uint8_t IndexMask = 0x1F;
constexpr uint8_t ChipIdOti067 = 0x40;  // bits 5-7 = 2
constexpr uint8_t Bank = 0x11, StartBit16 = 0x14, StartBit17 = 0x16, StartBitFlag = 0x08;
constexpr uint8_t ReadBankField = 0x0F, WriteBankShift = 4;
constexpr uint8_t Mode640x480x256 = 0x53;
}  // namespace oak

class OakCard : public IndexedPortCard {
 public:
  OakCard();
  std::string_view name() const override { return "oak"; }

 protected:
  uint8_t indexRead() const override { return static_cast<uint8_t>(index() | oak::ChipIdOti067); }
  void registerWritten(uint8_t index, uint8_t oldValue) override;
  void modeWasSet(bool extended) override;
  uint32_t displayStartHigh() const override;
};

}  // namespace pcsim::video::svga
