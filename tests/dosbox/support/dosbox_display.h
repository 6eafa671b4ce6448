// How DOSBox 0.74 and DOSBox-X draw what they emulate, where that is a
// property of the monitor rather than of the adapter.
#pragma once

#include <utility>

#include "display/screen.h"
#include "format/picture.h"

namespace showpic::dosbox {

// DOSBox draws a lit Hercules graphics pixel in the MDA's normal-intensity
// grey; a white-phosphor monitor, the format library and the simulated PC
// show it white.
inline constexpr format::Rgb DosboxHerculesLit = {0xAA, 0xAA, 0xAA};
// DOSBox-X draws it as a green-phosphor monitor does.
inline constexpr format::Rgb DosboxXHerculesLit = {0x00, 0x9A, 0x00};
inline constexpr format::Rgb WhiteLit = {0xFF, 0xFF, 0xFF};

// A DOSBox Hercules screen, whose lit pixels are `lit`, as a white-phosphor
// monitor shows it.
inline format::RgbImage herculesInWhite(format::RgbImage dosboxScreen, format::Rgb lit = DosboxHerculesLit) {
  for (format::Rgb& pixel : dosboxScreen.pixels)
    if (pixel == lit) pixel = WhiteLit;
  return dosboxScreen;
}

// A screen in `mode` as the format library shows it: Hercules graphics in
// white, every other mode as it is.
inline format::RgbImage asTheLibraryShows(format::RgbImage screen, display::ScreenMode mode,
                                          format::Rgb herculesLit = DosboxHerculesLit) {
  return mode == display::ScreenMode::Hercules720x348x2 ? herculesInWhite(std::move(screen), herculesLit) : screen;
}

}  // namespace showpic::dosbox
