#include "pcsim/video/colour.h"

namespace pcsim::video {

namespace {

constexpr uint8_t IrgbBlue = 0x01, IrgbGreen = 0x02, IrgbRed = 0x04, IrgbIntensity = 0x08;
constexpr uint8_t IrgbBrown = IrgbRed | IrgbGreen;  // dark yellow, shown as brown

// 6-bit component levels of a two-bit EGA component (secondary, primary).
constexpr uint8_t EgaLevel6[4] = {0x00, 0x2A, 0x15, 0x3F};  // index: primary | secondary << 1

uint8_t egaComponent6(uint8_t value, int primaryBit) {
  const int primary = (value >> primaryBit) & 1;
  const int secondary = (value >> (primaryBit + 3)) & 1;
  return EgaLevel6[primary | (secondary << 1)];
}

DacEntry cgaDac(uint8_t irgb) {
  const uint8_t base = (irgb & IrgbIntensity) ? 0x15 : 0x00;
  auto level = [&](uint8_t bit) { return static_cast<uint8_t>(base + ((irgb & bit) ? 0x2A : 0)); };
  DacEntry e{level(IrgbRed), level(IrgbGreen), level(IrgbBlue)};
  if (irgb == IrgbBrown) e.green = 0x15;
  return e;
}

}  // namespace

uint8_t expandSixBits(uint8_t v) {
  v &= 0x3F;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

Rgb fromDac(uint8_t red, uint8_t green, uint8_t blue) {
  return {expandSixBits(red), expandSixBits(green), expandSixBits(blue)};
}

Rgb egaColour(uint8_t value) {
  return fromDac(egaComponent6(value, 2), egaComponent6(value, 1), egaComponent6(value, 0));
}

Rgb cgaColour(uint8_t irgb) {
  const DacEntry e = cgaDac(irgb & 0x0F);
  return fromDac(e.red, e.green, e.blue);
}

std::array<DacEntry, 64> egaCompatibleDac() {
  std::array<DacEntry, 64> t{};
  for (uint8_t n = 0; n < 64; ++n) t[n] = {egaComponent6(n, 2), egaComponent6(n, 1), egaComponent6(n, 0)};
  return t;
}

std::array<DacEntry, 64> cgaCompatibleDac() {
  std::array<DacEntry, 64> t{};
  for (uint8_t n = 0; n < 64; ++n) {
    const uint8_t irgb = static_cast<uint8_t>((n & 0x07) | ((n & 0x10) ? IrgbIntensity : 0));
    t[n] = cgaDac(irgb);
  }
  return t;
}

std::array<DacEntry, 64> monochromeDac() {
  constexpr uint8_t Video = 0x08, Intensity = 0x10, Normal = 0x2A, Bright = 0x3F;
  std::array<DacEntry, 64> t{};
  for (uint8_t n = 0; n < 64; ++n) {
    const uint8_t grey = (n & (Video | Intensity)) == (Video | Intensity) ? Bright
                         : (n & (Video | Intensity))                      ? Normal
                                                                          : 0;
    t[n] = {grey, grey, grey};
  }
  return t;
}

std::array<DacEntry, 256> defaultDac256() {
  std::array<DacEntry, 256> t{};
  for (uint8_t n = 0; n < 16; ++n) t[n] = cgaDac(n);

  constexpr uint8_t Grey[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (int n = 0; n < 16; ++n) t[16 + n] = {Grey[n], Grey[n], Grey[n]};

  // Each circle runs through 24 hues from blue over magenta, red, yellow,
  // green and cyan back towards blue, with five levels from the circle's
  // low (most saturated) to its high component value.
  constexpr uint8_t Levels[9][5] = {{0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F},
                                    {0x2D, 0x31, 0x36, 0x3A, 0x3F}, {0x00, 0x07, 0x0E, 0x15, 0x1C},
                                    {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
                                    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10},
                                    {0x0B, 0x0C, 0x0D, 0x0F, 0x10}};
  for (int circle = 0; circle < 9; ++circle) {
    const uint8_t* v = Levels[circle];
    for (int step = 0; step < 24; ++step) {
      // Six sectors of four steps; in each one component rises or falls.
      const int sector = step / 4, k = step % 4;
      uint8_t r = v[0], g = v[0], b = v[0];
      switch (sector) {
        case 0:
          r = v[k];
          b = v[4];
          break;  // blue to magenta
        case 1:
          r = v[4];
          b = v[4 - k];
          break;  // magenta to red
        case 2:
          r = v[4];
          g = v[k];
          break;  // red to yellow
        case 3:
          r = v[4 - k];
          g = v[4];
          break;  // yellow to green
        case 4:
          g = v[4];
          b = v[k];
          break;  // green to cyan
        default:
          g = v[4 - k];
          b = v[4];
          break;  // cyan to blue
      }
      t[32 + circle * 24 + step] = {r, g, b};
    }
  }
  return t;  // 248..255 stay black
}

}  // namespace pcsim::video
