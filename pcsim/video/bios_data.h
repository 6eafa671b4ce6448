// The video part of the BIOS data area (segment 0040h), as a video BIOS
// keeps it up to date on every mode set.
#pragma once

#include <cstdint>

#include "pcsim/video/card.h"

namespace pcsim::video {

// The video BIOS's ROM, where the machine puts a card's ROM image (C0000h):
// its tables and entry points are far pointers into this segment.
inline constexpr uint16_t VideoBiosSegment = 0xC000;

namespace bda {
constexpr uint32_t Equipment = 0x410;           // word; bits 4..5 initial video mode
constexpr uint32_t VideoMode = 0x449;           // byte
constexpr uint32_t Columns = 0x44A;             // word
constexpr uint32_t PageBytes = 0x44C;           // word
constexpr uint32_t PageStart = 0x44E;           // word
constexpr uint32_t CursorPositions = 0x450;     // 8 words, column then row
constexpr uint32_t CursorShape = 0x460;         // word: end line, start line
constexpr uint32_t ActivePage = 0x462;          // byte
constexpr uint32_t CrtcPort = 0x463;            // word: 3B4h or 3D4h
constexpr uint32_t ModeControl = 0x465;         // byte: last value of the 3x8 mode register
constexpr uint32_t ColourSelect = 0x466;        // byte: last value of the 3x9 colour register
constexpr uint32_t RowsMinusOne = 0x484;        // byte (EGA and later)
constexpr uint32_t CharHeight = 0x485;          // word (EGA and later)
constexpr uint32_t EgaInfo = 0x487;             // byte; bit 7 set when the last mode set kept memory
constexpr uint32_t EgaSwitches = 0x488;         // byte
constexpr uint32_t VgaFlags = 0x489;            // byte
constexpr uint32_t DisplayCombination = 0x48A;  // byte
constexpr uint8_t EquipmentVideoMask = 0x30;
constexpr uint8_t EquipmentColour80 = 0x20;
constexpr uint8_t EquipmentMonochrome = 0x30;
constexpr uint8_t KeptMemoryFlag = 0x80;
}  // namespace bda

constexpr uint16_t MonoCrtcIndexPort = 0x3B4;
constexpr uint16_t ColourCrtcIndexPort = 0x3D4;

// What a mode set records about the new mode.
struct ModeRecord {
  uint8_t mode = 0;
  uint16_t columns = 0;
  uint8_t rows = 25;
  uint16_t pageBytes = 0;
  uint16_t crtcPort = ColourCrtcIndexPort;
  uint8_t modeControl = 0;
  uint8_t colourSelect = 0;
  uint8_t charHeight = 0;
  uint8_t cursorStart = 0, cursorEnd = 0;
  bool keptMemory = false;  // bit 7 of the mode number was set
  bool egaFields = false;   // the BIOS keeps the EGA-and-later fields
};

void recordMode(MachineServices& machine, const ModeRecord& m);

// Function 0Fh: AL = mode (bit 7 set when the mode set kept memory, on
// BIOSes that keep that flag), AH = columns, BH = active page.
void reportMode(const MachineServices& machine, BiosRegs& regs, bool egaFields);

uint16_t readWord(const MachineServices& machine, uint32_t linear);
void writeWord(MachineServices& machine, uint32_t linear, uint16_t value);
inline uint32_t linearAddress(uint16_t segment, uint16_t offset) {
  return (static_cast<uint32_t>(segment) << 4) + offset;
}

}  // namespace pcsim::video
