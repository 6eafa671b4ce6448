// Colour conversions of the PC display adapters, from the levels each
// card's output drives to 8-bit RGB for a rendered screen.
#pragma once

#include <array>
#include <cstdint>

#include "pcsim/video/card.h"

namespace pcsim::video {

// The VGA DAC converts 6 bits per component. We widen a 6-bit value v to
// 8 bits as (v << 2) | (v >> 4), so that 0 stays 0 and 63 becomes 255 and
// the steps in between stay even.
uint8_t expandSixBits(uint8_t v);
Rgb fromDac(uint8_t red, uint8_t green, uint8_t blue);

// An EGA colour value in the rgbRGB order the EGA drives its six colour
// lines with on an enhanced (350-line) display: bits 0..2 primary blue,
// green, red (two thirds), bits 3..5 secondary (one third). Each component
// is one of the four levels 0x00, 0x55, 0xAA, 0xFF.
Rgb egaColour(uint8_t value);

// A 4-bit IRGB colour as a CGA colour display (and an EGA or VGA in its
// 200-line modes) shows it: 0xAA for each of R, G, B, plus 0x55 on all three
// for intensity; colour 6 shows brown (the display halves its green).
Rgb cgaColour(uint8_t irgb);

// The colour registers a VGA BIOS loads, as 6-bit DAC triples.
struct DacEntry {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const DacEntry&) const = default;
};
// DAC entries 0..63 of the 350- and 400-line modes: entry n shows the EGA
// colour value n.
std::array<DacEntry, 64> egaCompatibleDac();
// DAC entries 0..63 of the 200-line modes: entry n shows the CGA colour of
// its bits 0..2 (blue, green, red) and bit 4 (intensity); bits 3 and 5 are
// ignored, as the 200-line EGA display ignores them.
std::array<DacEntry, 64> cgaCompatibleDac();
// DAC entries 0..63 of the monochrome text mode 07h: the palette gives
// 00h (black), 08h (normal video) and 18h (intensified); bit 3 of an entry
// shows the normal grey, bits 3 and 4 together the bright one, as on a
// monochrome display.
std::array<DacEntry, 64> monochromeDac();
// The 256 DAC entries of mode 13h: the 16 CGA colours, a 16-step grey
// ramp, nine 24-step hue circles (three intensities times three
// saturations) and 8 black entries.
std::array<DacEntry, 256> defaultDac256();

}  // namespace pcsim::video
