// The EGA's 64 colours: two bits a component, in rgbRGB order (the upper
// three bits the secondary, one-third intensities; the lower three the
// primary, two-thirds intensities).
#pragma once

#include <stdint.h>

#include "picture/header.h"

namespace viewer {

inline constexpr uint8_t EgaRedSecondary = 0x20;
inline constexpr uint8_t EgaGreenSecondary = 0x10;
inline constexpr uint8_t EgaBlueSecondary = 0x08;
inline constexpr uint8_t EgaRedPrimary = 0x04;
inline constexpr uint8_t EgaGreenPrimary = 0x02;
inline constexpr uint8_t EgaBluePrimary = 0x01;

// Component ranges: up to 0x33 dark, up to 0x77 the secondary bit, up to
// 0xBB the primary bit, above that both.
inline constexpr uint8_t EgaSecondaryAbove = 0x33;
inline constexpr uint8_t EgaPrimaryAbove = 0x77;
inline constexpr uint8_t EgaBothAbove = 0xBB;

constexpr uint8_t egaComponentBits(uint8_t value, uint8_t secondary, uint8_t primary) {
  if (value > EgaBothAbove) return static_cast<uint8_t>(secondary | primary);
  if (value > EgaPrimaryAbove) return primary;
  if (value > EgaSecondaryAbove) return secondary;
  return 0;
}

constexpr uint8_t egaColourFromRgb(const PaletteEntry& entry) {
  return static_cast<uint8_t>(egaComponentBits(entry.red, EgaRedSecondary, EgaRedPrimary) |
                              egaComponentBits(entry.green, EgaGreenSecondary, EgaGreenPrimary) |
                              egaComponentBits(entry.blue, EgaBlueSecondary, EgaBluePrimary));
}

}  // namespace viewer
