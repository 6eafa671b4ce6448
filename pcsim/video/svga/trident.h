// Trident TVGA 8900C, 1 MB. Sequencer index 0Bh is the version register:
// reading it returns the chip version (04h for the 8900C) and switches the
// chip to its "new mode" register set; writing it switches to the "old
// mode" set. Sequencer indexes 0Dh and 0Eh are two registers each, one per
// set. In new mode 0Eh (Mode Control 1) holds the 64 KB bank in bits 0-3,
// bit 1 inverted as it is written (the value written XOR 02h is the bank,
// and reads return the bank). The window is the standard VGA memory map
// of Graphics Controller index 06h bits 2-3: with bit 2 set, 64 KB at
// A0000h; with both clear, 128 KB at A0000h, the upper half showing the
// following 64 KB of video memory. (VGADOC TRIDENT.TXT; 86Box's TVGA.)
// The BIOS's 640x480x256 mode is 5Dh.
#pragma once

#include "pcsim/video/svga/svga_card.h"

namespace pcsim::video::svga {

namespace trident {
constexpr uint8_t Version = 0x0B, PowerUp = 0x0C, ModeControl2 = 0x0D, ModeControl1 = 0x0E;
constexpr uint8_t Version8900C = 0x04;
constexpr uint8_t BankInversion = 0x02, BankField = 0x0F;
constexpr uint8_t Mode640x480x256 = 0x5D;
}  // namespace trident

class TridentCard : public SvgaCard {
 public:
  TridentCard();
  std::string_view name() const override { return "trident"; }
  uint8_t in8(uint16_t port) override;

  bool inNewMode() const { return newMode_; }

 protected:
  bool writeExtended(Block block, uint8_t index, uint8_t value) override;
  std::optional<uint8_t> readExtended(Block block, uint8_t index) const override;
  void modeWasSet(bool extended) override;

 private:
  bool newMode_ = true;
  uint8_t powerUp_ = 0;
  uint8_t oldControl1_ = 0, oldControl2_ = 0;
  uint8_t newControl1_ = 0, newControl2_ = 0;  // newControl1_ holds the bank
};

}  // namespace pcsim::video::svga
