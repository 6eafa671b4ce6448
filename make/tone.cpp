#include "make/tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "make/error.h"

namespace showpic::make {
namespace {

void checkRange(double value, double low, double high, const char* what) {
  if (!(value >= low && value <= high))
    throw Error(std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                std::to_string(value));
}

}  // namespace

void applyTone(RgbaImage& image, const Tone& tone) {
  checkRange(tone.brightness, MinToneStrength, MaxToneStrength, "brightness");
  checkRange(tone.contrast, MinToneStrength, MaxToneStrength, "contrast");
  checkRange(tone.gamma, MinGamma, MaxGamma, "gamma");
  if (tone.neutral()) return;
  constexpr double Percent = 100, Full = 255, Mid = 0.5;
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    double v = (i / Full - Mid) * (1 + tone.contrast / Percent) + Mid + tone.brightness / Percent;
    v = std::pow(std::clamp(v, 0.0, 1.0), 1 / tone.gamma);
    table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(v * Full));
  }
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    if (i % RgbaImage::Channels != RgbaImage::Channels - 1) image.pixels[i] = table[image.pixels[i]];
}

}  // namespace showpic::make
