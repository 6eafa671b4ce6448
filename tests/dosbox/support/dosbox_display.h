// How DOSBox 0.74 draws what it emulates, where that is a property of the
// monitor rather than of the adapter.
#pragma once

#include "format/picture.h"

namespace showpic::dosbox {

// DOSBox draws a lit Hercules graphics pixel in the MDA's normal-intensity
// grey; a white-phosphor monitor, the format library and the simulated PC
// show it white.
inline constexpr format::Rgb DosboxHerculesLit = {0xAA, 0xAA, 0xAA};
inline constexpr format::Rgb WhiteLit = {0xFF, 0xFF, 0xFF};

// A DOSBox Hercules screen as a white-phosphor monitor shows it.
inline format::RgbImage herculesInWhite(format::RgbImage dosboxScreen) {
  for (format::Rgb& pixel : dosboxScreen.pixels)
    if (pixel == DosboxHerculesLit) pixel = WhiteLit;
  return dosboxScreen;
}

}  // namespace showpic::dosbox
