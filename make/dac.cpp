#include "make/dac.h"

namespace showpic::make {
namespace {

// The viewer's component thresholds: above each one the EGA shows the
// next level.
constexpr std::array<std::uint8_t, 3> EgaThresholds = {0x33, 0x77, 0xBB};
constexpr int DacDroppedBits = 2;
constexpr int DacBits = 8 - DacDroppedBits;

}  // namespace

std::uint8_t dacShown(std::uint8_t c) {
  const unsigned v = c >> DacDroppedBits;
  return static_cast<std::uint8_t>((v << DacDroppedBits) | (v >> (DacBits - DacDroppedBits)));
}

Rgb dacShown(Rgb c) { return {dacShown(c.r), dacShown(c.g), dacShown(c.b)}; }

Rgb egaColour(int n) {
  return {EgaLevels[(n >> 4) & 3], EgaLevels[(n >> 2) & 3], EgaLevels[n & 3]};
}

int egaLevelOf(std::uint8_t c) {
  int level = 0;
  for (std::uint8_t threshold : EgaThresholds)
    if (c > threshold) ++level;
  return level;
}

Rgb egaShown(Rgb c) {
  return {EgaLevels[egaLevelOf(c.r)], EgaLevels[egaLevelOf(c.g)], EgaLevels[egaLevelOf(c.b)]};
}

}  // namespace showpic::make
