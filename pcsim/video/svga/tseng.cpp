#include "pcsim/video/svga/tseng.h"

#include <utility>

namespace pcsim::video::svga {

using namespace tseng;

TsengCard::TsengCard() : SvgaCard(Memory1M, SvgaBios::extendedMode(Mode640x480x256, 480, 640)) {
  crtcExtra_[CrtcConfig2 - CrtcFirstExtended] = Config2For1M;
  putRomText(0x80, "Tseng Laboratories ET4000");
  sealRom();
}

bool TsengCard::ownsPort(uint16_t port) const {
  return port == HerculesCompatibility || port == (colourIo() ? ColourModeControl : MonoModeControl) ||
         SvgaCard::ownsPort(port);
}

uint8_t TsengCard::in8(uint16_t port) {
  if (port == SegmentSelect) return static_cast<uint8_t>(segment_);
  if (port == HerculesCompatibility || port == ColourModeControl || port == MonoModeControl) return 0xFF;  // write-only
  return SvgaCard::in8(port);
}

void TsengCard::out8(uint16_t port, uint8_t value) {
  switch (port) {
    case HerculesCompatibility:
      compatibility_ = value;
      logPort(port, value, "ET4000 Hercules compatibility");
      return;
    case ColourModeControl:
    case MonoModeControl:
      modeControl_ = value;
      logPort(port, value, "ET4000 display mode control");
      return;
    case SegmentSelect:
      segment_ = value;
      logPort(port, value, "ET4000 segment select");
      selectBanks((value >> ReadBankShift) * BankBytes, (value & WriteBankField) * BankBytes);
      return;
    default: SvgaCard::out8(port, value);
  }
}

uint8_t* TsengCard::extendedRegister(Block block, uint8_t index) {
  return const_cast<uint8_t*>(std::as_const(*this).extendedRegister(block, index));
}

const uint8_t* TsengCard::extendedRegister(Block block, uint8_t index) const {
  switch (block) {
    case Block::Attribute: return index == AttrMisc || index == AttrMisc2 ? &attrMisc_[index - AttrMisc] : nullptr;
    case Block::Sequencer:
      return index == SeqStateControl || index == SeqAuxMode ? &seqExtra_[index - SeqStateControl] : nullptr;
    case Block::Crtc:
      return index >= CrtcFirstExtended && index <= CrtcLastExtended ? &crtcExtra_[index - CrtcFirstExtended] : nullptr;
    default: return nullptr;
  }
}

bool TsengCard::guarded(Block block, uint8_t index) const {
  return !(block == Block::Crtc && (index == CrtcExtendedStart || index == CrtcOverflowHigh));
}

bool TsengCard::writeExtended(Block block, uint8_t index, uint8_t value) {
  uint8_t* reg = extendedRegister(block, index);
  if (!reg) return false;
  if (guarded(block, index) && !keyOn()) return true;
  if (block == Block::Crtc && index == CrtcExtendedStart) value &= ExtendedStartWritable;
  *reg = value;
  return true;
}

std::optional<uint8_t> TsengCard::readExtended(Block block, uint8_t index) const {
  const uint8_t* reg = extendedRegister(block, index);
  if (!reg) return std::nullopt;
  if (guarded(block, index) && !keyOn()) return uint8_t{0x00};
  return *reg;
}

void TsengCard::modeWasSet(bool) {
  // The BIOS puts both banks at 0 and clears the extended registers but
  // for the memory configuration; the KEY stays as it was.
  segment_ = 0;
  attrMisc_ = {};
  seqExtra_ = {};
  crtcExtra_ = {};
  crtcExtra_[CrtcConfig2 - CrtcFirstExtended] = Config2For1M;
}

uint32_t TsengCard::displayStartHigh() const {
  return crtcExtra_[CrtcExtendedStart - CrtcFirstExtended] & DisplayStartBits;
}

}  // namespace pcsim::video::svga
