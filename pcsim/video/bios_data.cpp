#include "pcsim/video/bios_data.h"

namespace pcsim::video {

uint16_t readWord(const MachineServices& machine, uint32_t linear) {
  return static_cast<uint16_t>(machine.readMemory(linear) | (machine.readMemory(linear + 1) << 8));
}

void writeWord(MachineServices& machine, uint32_t linear, uint16_t value) {
  machine.writeMemory(linear, static_cast<uint8_t>(value));
  machine.writeMemory(linear + 1, static_cast<uint8_t>(value >> 8));
}

void recordMode(MachineServices& machine, const ModeRecord& m) {
  const uint16_t equipment = readWord(machine, bda::Equipment);
  const uint8_t video = m.crtcPort == MonoCrtcIndexPort ? bda::EquipmentMonochrome : bda::EquipmentColour80;
  writeWord(machine, bda::Equipment, static_cast<uint16_t>((equipment & ~bda::EquipmentVideoMask) | video));
  machine.writeMemory(bda::VideoMode, m.mode);
  writeWord(machine, bda::Columns, m.columns);
  writeWord(machine, bda::PageBytes, m.pageBytes);
  writeWord(machine, bda::PageStart, 0);
  for (uint32_t page = 0; page < 8; ++page) writeWord(machine, bda::CursorPositions + 2 * page, 0);
  machine.writeMemory(bda::CursorShape, m.cursorEnd);
  machine.writeMemory(bda::CursorShape + 1, m.cursorStart);
  machine.writeMemory(bda::ActivePage, 0);
  writeWord(machine, bda::CrtcPort, m.crtcPort);
  machine.writeMemory(bda::ModeControl, m.modeControl);
  machine.writeMemory(bda::ColourSelect, m.colourSelect);
  if (!m.egaFields) return;
  machine.writeMemory(bda::RowsMinusOne, static_cast<uint8_t>(m.rows - 1));
  writeWord(machine, bda::CharHeight, m.charHeight);
  const uint8_t info = machine.readMemory(bda::EgaInfo);
  machine.writeMemory(bda::EgaInfo, static_cast<uint8_t>(m.keptMemory ? (info | bda::KeptMemoryFlag)
                                                                      : (info & ~bda::KeptMemoryFlag)));
}

void reportMode(const MachineServices& machine, BiosRegs& regs, bool egaFields) {
  uint8_t mode = machine.readMemory(bda::VideoMode);
  if (egaFields && (machine.readMemory(bda::EgaInfo) & bda::KeptMemoryFlag)) mode |= 0x80;
  regs.setAl(mode);
  regs.setAh(static_cast<uint8_t>(readWord(machine, bda::Columns)));
  regs.bx = static_cast<uint16_t>((regs.bx & 0x00FF) | (machine.readMemory(bda::ActivePage) << 8));
}

}  // namespace pcsim::video
