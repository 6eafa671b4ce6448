#include "pcsim/video/svga/paradise.h"

namespace pcsim::video::svga {

using namespace paradise;

ParadiseCard::ParadiseCard() : SvgaCard(Memory512K, SvgaBios::extendedMode(Mode640x480x256, 480, 640)) {
  pr(Pr1) = Pr1Memory512K;
  putRomText(RomSignatureOffset, "VGA=");
  putRomText(0x90, "WESTERN DIGITAL PVGA1A");
  sealRom();
}

bool ParadiseCard::writeExtended(Block block, uint8_t index, uint8_t value) {
  if (block != Block::Graphics || index < Pr0a || index > Pr5) return false;
  if (index == Pr5) {
    pr5_ = value;
    return true;
  }
  if (locked()) return true;  // write-protected: the write has no effect
  switch (index) {
    case Pr0a:
      pr(Pr0a) = value & BankMask;
      selectBank(pr(Pr0a) * BankUnit);
      return true;
    case Pr0b: pr(Pr0b) = value & BankMask; return true;
    case Pr1:
      pr(Pr1) = static_cast<uint8_t>((value & ~Pr1MemoryMask) | Pr1Memory512K);
      if (value & Pr1DualBank) machine().unsupported("the Paradise dual-bank mode (PR1 bit 3) is not modelled");
      return true;
    default: pr(index) = value; return true;
  }
}

std::optional<uint8_t> ParadiseCard::readExtended(Block block, uint8_t index) const {
  if (block != Block::Graphics || index < Pr0a || index > Pr5) return std::nullopt;
  if (index == Pr5) return pr5_;
  return locked() ? uint8_t{0x00} : pr(index);
}

void ParadiseCard::modeWasSet(bool) {
  // The BIOS clears PR0A..PR4 (single bank 0) and leaves the lock as it was.
  for (uint8_t i = Pr0a; i < Pr5; ++i) pr(i) = 0;
  pr(Pr1) = Pr1Memory512K;
}

uint32_t ParadiseCard::displayStartHigh() const { return (pr(Pr3) >> Pr3StartShift) & Pr3StartMask; }

}  // namespace pcsim::video::svga
