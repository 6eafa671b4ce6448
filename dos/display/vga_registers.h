// EGA/VGA registers and memory: the ports and register numbers the viewer
// programs directly.
#pragma once

#include <stdint.h>

namespace viewer {

inline constexpr uint16_t GraphicsSegment = 0xA000;  // EGA/VGA graphics memory window

// Sequencer: index at 0x3C4, data at 0x3C5.
inline constexpr uint16_t SequencerIndexPort = 0x3C4;
inline constexpr uint16_t SequencerDataPort = 0x3C5;
inline constexpr uint8_t SequencerMapMask = 0x02;  // which memory planes a CPU write reaches
inline constexpr uint8_t MapMaskAllPlanes = 0x0F;

// The colour converter (DAC).
inline constexpr uint16_t PelMaskPort = 0x3C6;
inline constexpr uint16_t DacWriteIndexPort = 0x3C8;
inline constexpr uint16_t DacDataPort = 0x3C9;
inline constexpr uint8_t PelMaskAll = 0xFF;
inline constexpr unsigned DacComponentShift = 2;  // 8-bit palette component to the DAC's 6 bits
inline constexpr unsigned DacEntries = 256;

// Miscellaneous Output, read back at 0x3CC: bit 0 set means the CRTC and
// input status registers sit at the colour addresses (0x3Dx), else at the
// monochrome ones (0x3Bx).
inline constexpr uint16_t MiscOutputReadPort = 0x3CC;
inline constexpr uint8_t MiscOutputColourAddresses = 0x01;

// Input Status 1.
inline constexpr uint16_t InputStatusColourPort = 0x3DA;
inline constexpr uint16_t InputStatusMonoPort = 0x3BA;
inline constexpr uint8_t InputStatusVerticalRetrace = 0x08;

// The attribute controller's sixteen palette registers.
inline constexpr uint8_t AttributePaletteRegisters = 16;

}  // namespace viewer
