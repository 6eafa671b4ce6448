// Hercules graphics card (and MDA) registers: a 6845 CRTC at 0x3B4/0x3B5,
// the mode control, status and configuration ports.
#pragma once

#include <stdint.h>

namespace viewer {

inline constexpr uint16_t MonochromeSegment = 0xB000;

inline constexpr uint16_t HerculesCrtcIndexPort = 0x3B4;
inline constexpr uint16_t HerculesCrtcDataPort = 0x3B5;
inline constexpr uint8_t HerculesCrtcRegisters = 12;  // registers 0..11 set a mode

inline constexpr uint16_t HerculesModeControlPort = 0x3B8;
inline constexpr uint8_t HerculesModeGraphics = 0x02;
inline constexpr uint8_t HerculesModeDisplayEnable = 0x08;
inline constexpr uint8_t HerculesModeTextBlink = 0x20;

// Status: bit 7 is the vertical sync, which only a Hercules card drives.
inline constexpr uint16_t HerculesStatusPort = 0x3BA;
inline constexpr uint8_t HerculesStatusVerticalSync = 0x80;

inline constexpr uint16_t HerculesConfigPort = 0x3BF;
inline constexpr uint8_t HerculesConfigText = 0x00;
inline constexpr uint8_t HerculesConfigAllowGraphics = 0x01;  // page 1 stays off

}  // namespace viewer
