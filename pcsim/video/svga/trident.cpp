#include "pcsim/video/svga/trident.h"

namespace pcsim::video::svga {

using namespace trident;

TridentCard::TridentCard() : SvgaCard(Memory1M, SvgaBios::extendedMode(Mode640x480x256, 480, 640)) {
  putRomText(0x80, "TRIDENT MICROSYSTEMS TVGA 8900C");
  sealRom();
}

uint8_t TridentCard::in8(uint16_t port) {
  if (port == port::SequencerData && sequencerIndex() == Version) {
    newMode_ = true;
    return Version8900C;
  }
  return SvgaCard::in8(port);
}

bool TridentCard::writeExtended(Block block, uint8_t index, uint8_t value) {
  if (block != Block::Sequencer) return false;
  switch (index) {
    case Version: newMode_ = false; return true;
    case PowerUp: powerUp_ = value; return true;
    case ModeControl2: (newMode_ ? newControl2_ : oldControl2_) = value; return true;
    case ModeControl1:
      if (!newMode_) {
        oldControl1_ = value;
        return true;
      }
      newControl1_ = value ^ BankInversion;
      selectBank((newControl1_ & BankField) * BankBytes);
      return true;
    default: return false;
  }
}

std::optional<uint8_t> TridentCard::readExtended(Block block, uint8_t index) const {
  if (block != Block::Sequencer) return std::nullopt;
  switch (index) {
    case PowerUp: return powerUp_;
    case ModeControl2: return newMode_ ? newControl2_ : oldControl2_;
    case ModeControl1: return newMode_ ? newControl1_ : oldControl1_;
    default: return std::nullopt;
  }
}

void TridentCard::modeWasSet(bool) { newControl1_ = 0; }  // bank 0

}  // namespace pcsim::video::svga
