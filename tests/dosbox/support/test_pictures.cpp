#include "test_pictures.h"

namespace showpic::dosbox {

format::IndexedImage testPattern(int width, int height, int bitsPerPixel) {
  format::IndexedImage image(width, height);
  const unsigned mask = (1u << bitsPerPixel) - 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned stripes = static_cast<unsigned>(x / 8 + y / 4);
      const unsigned detail = static_cast<unsigned>((x ^ (y * 7)) & 3);
      image.at(x, y) = static_cast<uint8_t>(((x < width / 2 ? stripes : stripes * 5 + detail) + y) & mask);
    }
  }
  return image;
}

format::Palette testPalette(int bitsPerPixel) {
  format::Palette palette{};
  if (bitsPerPixel <= 4) {
    constexpr uint8_t Level[] = {0x00, 0x55, 0xAA, 0xFF};
    for (unsigned i = 0; i < 16; ++i) palette[i] = {Level[i & 3], Level[(i >> 2) & 3], Level[(i + (i >> 2)) & 3]};
  } else {
    for (unsigned i = 0; i < 256; ++i)
      palette[i] = {static_cast<uint8_t>((9 * i) % 64 * 4), static_cast<uint8_t>(i / 4 * 4),
                    static_cast<uint8_t>(i / 64 * 85)};
  }
  return palette;
}

}  // namespace showpic::dosbox
