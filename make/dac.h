// What the display hardware makes of a stored palette colour.
//
// VGA colour registers (the DAC) keep 6 bits a component: the viewer loads
// each 8-bit palette component shifted right by 2. The EGA has no DAC but
// picks one of 64 colours, 2 bits a component (off, one third, two thirds,
// full), which the viewer derives from each component by thresholds.
#pragma once

#include <array>
#include <cstdint>

#include "make/image.h"

namespace showpic::make {

// The 8-bit component a 6-bit DAC shows for the stored component `c`: its
// top 6 bits, spread over 0..255 as (v << 2) | (v >> 4), the usual
// expansion that maps 0x3F to 0xFF.
std::uint8_t dacShown(std::uint8_t c);
Rgb dacShown(Rgb c);

// The EGA's four intensity levels, as the 8-bit components that the
// viewer's thresholds (above 0x33, 0x77, 0xBB) map to exactly them.
inline constexpr std::array<std::uint8_t, 4> EgaLevels = {0x00, 0x55, 0xAA, 0xFF};
inline constexpr int EgaColourCount = 64;

// EGA colour number n (0..63) as a palette colour: 2 bits a component,
// red in bits 4-5, green in 2-3, blue in 0-1, each selecting an EgaLevel.
Rgb egaColour(int n);

// The EGA level index (0..3) the viewer selects for a stored component.
int egaLevelOf(std::uint8_t c);

// The colour an EGA shows for the stored colour `c`.
Rgb egaShown(Rgb c);

}  // namespace showpic::make
