#include "pcsim/video/svga/oak.h"

namespace pcsim::video::svga {

using namespace oak;

OakCard::OakCard()
    : IndexedPortCard(Memory512K, SvgaBios::extendedMode(Mode640x480x256, 480, 640), IndexPort, IndexMask,
                      "Oak extended") {
  putRomText(0x80, "OAK VGA OTI-067");
  sealRom();
}

void OakCard::registerWritten(uint8_t index, uint8_t) {
  if (index != Bank) return;
  const uint8_t v = reg(Bank);
  selectBanks((v & ReadBankField) * BankBytes, (v >> WriteBankShift) * BankBytes);
}

void OakCard::modeWasSet(bool) { reg(Bank) = 0; }

uint32_t OakCard::displayStartHigh() const {
  return ((reg(StartBit16) & StartBitFlag) ? 1u : 0u) | ((reg(StartBit17) & StartBitFlag) ? 2u : 0u);
}

}  // namespace pcsim::video::svga
