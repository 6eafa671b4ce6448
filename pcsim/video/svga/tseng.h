// Tseng Labs ET4000, 1 MB. Most extension registers are guarded by the
// KEY: a write of 03h to the Hercules compatibility port 3BFh together with
// a write of A0h to the display mode control port (3D8h with colour I/O
// addressing, 3B8h with monochrome); any other value in either turns the
// KEY off again. Without the KEY, the guarded registers (Sequencer 06h and
// 07h, attribute 16h and 17h, CRTC 30h..3Fh but for 33h and 35h) ignore
// writes and read 00h. Always open: the segment select port 3CDh (write
// bank in bits 0-3, read bank in bits 4-7, 64 KB each) and CRTC 33h, the
// extended start address (bits 0-1 display start bits 16-17, bits 2-3
// cursor bits 16-17; bits 4-7 reserved, read 0). Attribute 16h is the
// miscellaneous register whose bits all read back. (ET4000 data book;
// VGADOC TSENG.TXT; DOSBox's and MAME's ET4000.) The BIOS's 640x480x256
// mode is 2Eh.
#pragma once

#include <array>

#include "pcsim/video/svga/svga_card.h"

namespace pcsim::video::svga {

namespace tseng {
constexpr uint16_t HerculesCompatibility = 0x3BF, MonoModeControl = 0x3B8, ColourModeControl = 0x3D8;
constexpr uint16_t SegmentSelect = 0x3CD;
constexpr uint8_t KeyCompatibility = 0x03, KeyModeControl = 0xA0;
constexpr uint8_t WriteBankField = 0x0F, ReadBankShift = 4;
constexpr uint8_t AttrMisc = 0x16, AttrMisc2 = 0x17;
constexpr uint8_t SeqStateControl = 0x06, SeqAuxMode = 0x07;
constexpr uint8_t CrtcFirstExtended = 0x30, CrtcLastExtended = 0x3F;
constexpr uint8_t CrtcExtendedStart = 0x33, CrtcOverflowHigh = 0x35, CrtcConfig2 = 0x37;
constexpr uint8_t ExtendedStartWritable = 0x0F, DisplayStartBits = 0x03;
constexpr uint8_t Config2For1M = 0x0F;  // 32-bit bus, 256Kx chips: 1 MB, as the BIOS sets it
constexpr uint8_t Mode640x480x256 = 0x2E;
}  // namespace tseng

class TsengCard : public SvgaCard {
 public:
  TsengCard();
  std::string_view name() const override { return "tseng"; }
  bool ownsPort(uint16_t port) const override;
  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;

  bool keyOn() const { return compatibility_ == tseng::KeyCompatibility && modeControl_ == tseng::KeyModeControl; }

 protected:
  bool writeExtended(Block block, uint8_t index, uint8_t value) override;
  std::optional<uint8_t> readExtended(Block block, uint8_t index) const override;
  void modeWasSet(bool extended) override;
  uint32_t displayStartHigh() const override;

 private:
  uint8_t* extendedRegister(Block block, uint8_t index);
  const uint8_t* extendedRegister(Block block, uint8_t index) const;
  bool guarded(Block block, uint8_t index) const;

  uint8_t compatibility_ = 0, modeControl_ = 0;
  uint8_t segment_ = 0;
  std::array<uint8_t, 2> attrMisc_{};  // 16h, 17h
  std::array<uint8_t, 2> seqExtra_{};  // 06h, 07h
  std::array<uint8_t, tseng::CrtcLastExtended - tseng::CrtcFirstExtended + 1> crtcExtra_{};
};

}  // namespace pcsim::video::svga
