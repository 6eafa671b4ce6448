#include "pcsim/video/svga/ati.h"

#include "pcsim/video/events.h"

namespace pcsim::video::svga {

using namespace ati;

AtiCard::AtiCard() : SvgaCard(Memory512K, extendedMode(Mode640x480x256, 480, 640)) {
  regs_[Memory] = MemoryIs512K;
  putRomWord(RomPortOffset, IndexPort);
  putRomText(RomSignatureOffset, "761295520");
  // "31", then the chip revision: '5' for the 28800-5.
  putRomText(RomRevisionOffset, "31");
  putRomText(RomRevisionOffset + 3, "5");
  putRomText(0x80, "ATI VGA WONDER");
  sealRom();
}

bool AtiCard::ownsPort(uint16_t port) const {
  return port == IndexPort || port == DataPort || SvgaCard::ownsPort(port);
}

uint8_t AtiCard::in8(uint16_t port) {
  if (port == IndexPort) return index_;
  if (port == DataPort) return regs_[index_];
  return SvgaCard::in8(port);
}

void AtiCard::out8(uint16_t port, uint8_t value) {
  if (port == IndexPort) {
    index_ = value;
    logPort(port, value, "ATI extended index");
    return;
  }
  if (port != DataPort) {
    SvgaCard::out8(port, value);
    return;
  }
  logPort(port, value, "ATI extended register " + hex2(index_));
  const uint8_t old = regs_[index_];
  if (index_ == Memory) value = static_cast<uint8_t>((value & ~MemoryBits) | MemoryIs512K);
  regs_[index_] = value;
  if (index_ == Bank || (index_ == Misc && ((old ^ value) & DualBank))) updateBanks();
}

void AtiCard::updateBanks() {
  const uint8_t b = regs_[Bank];
  const uint32_t write = ((b >> WriteBankShift) & BankField) * BankBytes;
  if (!(regs_[Misc] & DualBank)) {
    selectBank(write);
    return;
  }
  const uint32_t read = (((b & ReadBankHigh) << 3) | ((b >> ReadBankLowShift) & ReadBankLow)) * BankBytes;
  selectBanks(read, write);
}

void AtiCard::modeWasSet(bool) {
  // The BIOS selects bank 0 in single-bank mode; the other bits of B2h stay.
  regs_[Bank] = static_cast<uint8_t>(regs_[Bank] & ~(BankField << WriteBankShift));
  regs_[Misc] = static_cast<uint8_t>(regs_[Misc] & ~DualBank);
}

uint32_t AtiCard::displayStartHigh() const {
  constexpr uint8_t StartBits = 0xC0;  // B0h bits 6-7: display start bits 16-17
  return (regs_[Memory] & StartBits) >> 6;
}

}  // namespace pcsim::video::svga
