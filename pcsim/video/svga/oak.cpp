#include "pcsim/video/svga/oak.h"

#include "pcsim/video/events.h"

namespace pcsim::video::svga {

using namespace oak;

OakCard::OakCard() : SvgaCard(Memory512K, extendedMode(Mode640x480x256, 480, 640)) {
  putRomText(0x80, "OAK VGA OTI-067");
  sealRom();
}

bool OakCard::ownsPort(uint16_t port) const {
  return port == IndexPort || port == DataPort || SvgaCard::ownsPort(port);
}

uint8_t OakCard::in8(uint16_t port) {
  if (port == IndexPort) return static_cast<uint8_t>(index_ | ChipIdOti067);
  if (port == DataPort) return regs_[index_];
  return SvgaCard::in8(port);
}

void OakCard::out8(uint16_t port, uint8_t value) {
  if (port == IndexPort) {
    index_ = value & IndexMask;
    logPort(port, value, "Oak extended index");
    return;
  }
  if (port != DataPort) {
    SvgaCard::out8(port, value);
    return;
  }
  logPort(port, value, "Oak extended register " + hex2(index_));
  regs_[index_] = value;
  if (index_ == Bank) selectBanks((value & ReadBankField) * BankBytes, (value >> WriteBankShift) * BankBytes);
}

void OakCard::modeWasSet(bool) { regs_[Bank] = 0; }

uint32_t OakCard::displayStartHigh() const {
  return ((regs_[StartBit16] & StartBitFlag) ? 1u : 0u) | ((regs_[StartBit17] & StartBitFlag) ? 2u : 0u);
}

}  // namespace pcsim::video::svga
