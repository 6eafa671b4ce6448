// The real-mode address space of the simulated PC.
#pragma once

#include <cstdint>

namespace pcsim::memory_map {

inline constexpr uint32_t IvtEnd = 0x400;  // 256 vectors of 4 bytes; the BIOS data area follows
inline constexpr uint32_t BdaEnd = 0x500;
inline constexpr uint32_t VideoStart = 0xA0000;  // the display card's window
inline constexpr uint32_t VideoEnd = 0xC0000;
inline constexpr uint32_t OptionRomStart = 0xC0000;  // video BIOS
inline constexpr uint32_t SystemRomStart = 0xF0000;
inline constexpr uint32_t HmaStart = 0x100000;
// With the A20 line enabled (DOS=HIGH), FFFF:FFFF reaches 10FFEFh.
inline constexpr uint32_t AddressSpaceEnd = 0x110000;
// What a real-mode offset reaches from its segment's base.
inline constexpr uint32_t SegmentBytes = 0x10000;

constexpr uint32_t linear(uint16_t segment, uint16_t offset) { return (static_cast<uint32_t>(segment) << 4) + offset; }

}  // namespace pcsim::memory_map
