#include "guest_screens.h"

namespace showpic::dosbox {
namespace {

// The DAC keeps 6 bits a component; the screen shows them widened to 8.
uint8_t widen(int sixBits) { return static_cast<uint8_t>((sixBits << 2) | (sixBits >> 4)); }

}  // namespace

// See guests/pattern13.asm.
RgbImage pattern13Screen() {
  RgbImage image(320, 200);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int i = (x ^ y) & 0xFF;
      image.at(x, y) = {widen((9 * i) % 64), widen(i / 4), widen(21 * (i / 64))};
    }
  }
  return image;
}

}  // namespace showpic::dosbox
