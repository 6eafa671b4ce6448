// Super VGA chips and the VESA BIOS extension: identification marks, bank
// registers and the VBE functions the viewer uses.
#pragma once

#include <stdint.h>

namespace viewer {

inline constexpr uint16_t VideoBiosSegment = 0xC000;

// Paradise / Western Digital: a text in the video BIOS; the bank A
// register in the graphics controller, in 4 KB units, behind a lock.
inline constexpr uint16_t ParadiseMarkOffset = 0x007D;
inline constexpr char ParadiseMark[] = "VGA=";
inline constexpr uint16_t GraphicsIndexPort = 0x3CE;
inline constexpr uint8_t ParadiseLockRegister = 0x0F;
inline constexpr uint8_t ParadiseUnlock = 0x05;
inline constexpr uint8_t ParadiseBankARegister = 0x09;
inline constexpr unsigned ParadiseBankShift = 4;  // 64 KB in 4 KB units

// ATI: a text in the video BIOS, and the port of its extended registers
// in a word of the BIOS; extended register B2h holds the bank in bits 1-4.
inline constexpr uint16_t AtiMarkOffset = 0x0031;
inline constexpr char AtiMark[] = "761295520";
inline constexpr uint16_t AtiExtendedPortOffset = 0x0010;
inline constexpr uint8_t AtiBankRegister = 0xB2;
inline constexpr uint8_t AtiBankKeep = 0xE1;
inline constexpr unsigned AtiBankShift = 1;

// Trident 8900: the version in sequencer register 0Bh (reading it also
// selects the new-mode registers); the bank in sequencer register 0Eh with
// bit 1 inverted, once bit 2 of the graphics controller's miscellaneous
// register is set.
inline constexpr uint8_t TridentVersionRegister = 0x0B;
inline constexpr uint8_t TridentPlainVga = 0x02;
inline constexpr uint8_t TridentVersions[] = {0x03, 0x04, 0x23, 0x13, 0x83, 0x93};
inline constexpr uint8_t GraphicsMiscRegister = 0x06;
inline constexpr uint8_t TridentMemoryMap64K = 0x04;
inline constexpr uint8_t TridentBankRegister = 0x0E;
inline constexpr uint8_t TridentBankInvert = 0x02;

// Oak: an identification value read back from port 3DEh; extended
// register 11h takes the bank in both nibbles.
inline constexpr uint16_t OakIndexPort = 0x3DE;
inline constexpr uint8_t OakProbeIndex = 0x1A;
inline constexpr uint8_t OakIdentifications[] = {0x5A, 0x7A};
inline constexpr uint8_t OakBankRegister = 0x11;

// Tseng Labs ET4000: the extension key (3BFh, then the mode control port),
// a writable bit 4 of attribute register 16h and low nibble of CRTC
// register 33h; the segment select register at 3CDh, write bank in the
// low nibble, read bank in the high one.
inline constexpr uint16_t HerculesCompatibilityPort = 0x3BF;
inline constexpr uint8_t TsengKeyFirst = 0x03;
inline constexpr uint8_t TsengKeySecond = 0xA0;
inline constexpr uint16_t ColourModeControlPort = 0x3D8;
inline constexpr uint16_t MonoModeControlPort = 0x3B8;
inline constexpr uint16_t ColourCrtcIndexPort = 0x3D4;
inline constexpr uint16_t MonoCrtcIndexPort = 0x3B4;
inline constexpr uint16_t AttributePort = 0x3C0;
inline constexpr uint16_t AttributeReadPort = 0x3C1;
inline constexpr uint8_t AttributeMiscRegister = 0x16 | 0x20;  // with the palette address source bit
inline constexpr uint8_t TsengAttributeTestBit = 0x10;
inline constexpr uint8_t TsengCrtcTestRegister = 0x33;
inline constexpr uint8_t TsengCrtcTestBits = 0x0F;
inline constexpr uint16_t TsengSegmentSelectPort = 0x3CD;

// Banks of chips that keep a nibble of the bank: both nibbles set to it.
inline constexpr uint8_t BankNibble = 0x0F;
inline constexpr uint8_t BothNibbles = 0x11;

// The VESA BIOS extension.
inline constexpr uint16_t VbeControllerInformation = 0x4F00;
inline constexpr uint16_t VbeModeInformation = 0x4F01;
inline constexpr uint16_t VbeSetMode = 0x4F02;
inline constexpr uint16_t VbeWindowControl = 0x4F05;
inline constexpr uint16_t VbeSupported = 0x004F;
inline constexpr uint16_t VbeMode640x480x256 = 0x0101;
inline constexpr uint16_t VbeModeListEnd = 0xFFFF;
inline constexpr uint16_t VbeWindowASet = 0x0000;  // BH = 0 set, BL = 0 window A

// Fields of the controller information and mode information blocks.
inline constexpr unsigned VbeVideoModePointer = 0x0E;  // offset, then segment
inline constexpr unsigned VbeWinGranularity = 0x04;
inline constexpr unsigned VbeWinSize = 0x06;
inline constexpr unsigned VbeWinFuncPointer = 0x0C;  // offset, then segment
inline constexpr unsigned VbeBytesPerScanLine = 0x10;
inline constexpr unsigned VbeYResolution = 0x14;

}  // namespace viewer
