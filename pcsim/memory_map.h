// The real-mode address space of the simulated PC.
#pragma once

#include <cstdint>

namespace pcsim::memory_map {

inline constexpr uint32_t kIvtEnd = 0x400;  // 256 vectors of 4 bytes; the BIOS data area follows
inline constexpr uint32_t kBdaEnd = 0x500;
inline constexpr uint32_t kVideoStart = 0xA0000;  // the display card's window
inline constexpr uint32_t kVideoEnd = 0xC0000;
inline constexpr uint32_t kOptionRomStart = 0xC0000;  // video BIOS
inline constexpr uint32_t kSystemRomStart = 0xF0000;
inline constexpr uint32_t kHmaStart = 0x100000;
// With the A20 line enabled (DOS=HIGH), FFFF:FFFF reaches 10FFEFh.
inline constexpr uint32_t kAddressSpaceEnd = 0x110000;

constexpr uint32_t linear(uint16_t segment, uint16_t offset) { return (static_cast<uint32_t>(segment) << 4) + offset; }

}  // namespace pcsim::memory_map
