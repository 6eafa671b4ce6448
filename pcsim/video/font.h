// The character generator of the simulated adapters: 8-pixel-wide glyphs
// of 8 (CGA), 14 (EGA, MDA, Hercules) and 16 (VGA) scan lines, drawn for
// this simulator. Printable ASCII, the block and shade characters and the
// box-drawing characters of code page 437 have glyphs; other codes are
// blank. The ninth column of 9-dot text modes is made by the adapter, not
// stored here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pcsim::video {

struct Font {
  int height = 0;
  // Row y of character c is bits[c * 16 + y]; bit 7 is the leftmost pixel.
  std::array<uint8_t, 256 * 16> bits{};
  uint8_t row(uint8_t c, int y) const { return bits[static_cast<size_t>(c) * 16 + y]; }
};

// The font of the given cell height: 8, 14 or 16 (any other height gets
// the 16-line font).
const Font& builtinFont(int height);

// Box-drawing and block characters (0xC0..0xDF) whose ninth column repeats
// the eighth in 9-dot text modes, so that lines join across cells.
inline bool extendsToNinthColumn(uint8_t c) { return c >= 0xC0 && c <= 0xDF; }

}  // namespace pcsim::video
