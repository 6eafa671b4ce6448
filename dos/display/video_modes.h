// BIOS video modes and the memory windows of the CGA modes.
#pragma once

#include <stdint.h>

namespace viewer {

inline constexpr uint8_t ModeColourText = 0x03;        // 80x25 colour text
inline constexpr uint8_t ModeCga640x200 = 0x06;        // two colours
inline constexpr uint8_t ModeMonochromeText = 0x07;    // 80x25 monochrome text
inline constexpr uint8_t ModeEga640x350 = 0x10;        // 16 colours
inline constexpr uint8_t ModeVga640x480 = 0x12;        // 16 colours
inline constexpr uint8_t ModeVga320x200 = 0x13;        // 256 colours

inline constexpr uint16_t CgaSegment = 0xB800;

// The CGA and Hercules graphics modes interleave their rows: row r lies in
// bank (r mod banks), each bank this many bytes long.
inline constexpr uint16_t InterleaveBankBytes = 0x2000;

}  // namespace viewer
