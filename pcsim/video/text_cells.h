// Drawing of one character cell of a text mode, shared by every adapter.
#pragma once

#include <cstdint>

#include "pcsim/video/card.h"

namespace pcsim::video {

struct Cell {
  int x = 0, y = 0;                 // top-left pixel
  int width = 8;                    // 8 or 9 dots
  int height = 0;                   // scan lines
  bool ninthRepeatsEighth = false;  // line-graphics characters in 9-dot modes
};

// glyphRow(y) gives the 8 font dots of scan line y, bit 7 leftmost.
template <typename GlyphRow>
void paintCell(Image& image, const Cell& cell, GlyphRow&& glyphRow, Rgb foreground, Rgb background) {
  for (int y = 0; y < cell.height && cell.y + y < image.height; ++y) {
    const uint8_t bits = glyphRow(y);
    for (int x = 0; x < cell.width && cell.x + x < image.width; ++x) {
      bool on = x < 8 ? (bits & (0x80 >> x)) != 0 : (cell.ninthRepeatsEighth && (bits & 0x01));
      image.pixels[static_cast<size_t>(cell.y + y) * image.width + cell.x + x] = on ? foreground : background;
    }
  }
}

}  // namespace pcsim::video
