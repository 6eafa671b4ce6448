#include "pcsim/video/svga/ati.h"

namespace pcsim::video::svga {

using namespace ati;

AtiCard::AtiCard()
    : IndexedPortCard(Memory512K, SvgaBios::extendedMode(Mode640x480x256, 480, 640), IndexPort, IndexMask,
                      "ATI extended") {
  reg(Memory) = MemoryIs512K;
  putRomWord(RomPortOffset, IndexPort);
  putRomText(RomSignatureOffset, "761295520");
  // "31", then the chip revision: '5' for the 28800-5.
  putRomText(RomRevisionOffset, "31");
  putRomText(RomRevisionOffset + 3, "5");
  putRomText(0x80, "ATI VGA WONDER");
  sealRom();
}

uint8_t AtiCard::kept(uint8_t index, uint8_t value) const {
  return index == Memory ? static_cast<uint8_t>((value & ~MemoryBits) | MemoryIs512K) : value;
}

void AtiCard::registerWritten(uint8_t index, uint8_t oldValue) {
  if (index == Bank || (index == Misc && ((oldValue ^ reg(Misc)) & DualBank))) updateBanks();
}

void AtiCard::updateBanks() {
  const uint8_t b = reg(Bank);
  const uint32_t write = ((b >> WriteBankShift) & BankField) * BankBytes;
  if (!(reg(Misc) & DualBank)) {
    selectBank(write);
    return;
  }
  const uint32_t read = (((b & ReadBankHigh) << 3) | ((b >> ReadBankLowShift) & ReadBankLow)) * BankBytes;
  selectBanks(read, write);
}

void AtiCard::modeWasSet(bool) {
  // The BIOS selects bank 0 in single-bank mode; the other bits of B2h stay.
  reg(Bank) = static_cast<uint8_t>(reg(Bank) & ~(BankField << WriteBankShift));
  reg(Misc) = static_cast<uint8_t>(reg(Misc) & ~DualBank);
}

uint32_t AtiCard::displayStartHigh() const {
  constexpr uint8_t StartBits = 0xC0;  // B0h bits 6-7: display start bits 16-17
  return (reg(Memory) & StartBits) >> 6;
}

}  // namespace pcsim::video::svga
