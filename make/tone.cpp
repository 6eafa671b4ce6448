#include "make/tone.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "make/error.h"

namespace showpic::make {
namespace {

void checkRange(double value, double low, double high, const char* what) {
  if (!(value >= low && value <= high))
    throw Error(std::string(what) + " must be " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                std::to_string(value));
}

constexpr int ColourBands = 3;

}  // namespace

std::array<std::uint8_t, 256> toneTable(const Tone& tone) {
  checkRange(tone.brightness, MinToneStrength, MaxToneStrength, "brightness");
  checkRange(tone.contrast, MinToneStrength, MaxToneStrength, "contrast");
  checkRange(tone.gamma, MinGamma, MaxGamma, "gamma");
  constexpr double Percent = 100, Full = 255, Mid = 0.5;
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    double v = (i / Full - Mid) * (1 + tone.contrast / Percent) + Mid + tone.brightness / Percent;
    v = std::pow(std::clamp(v, 0.0, 1.0), 1 / tone.gamma);
    table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(v * Full));
  }
  return table;
}

vips::VImage applyTone(vips::VImage image, const Tone& tone) {
  const std::array<std::uint8_t, 256> table = toneTable(tone);
  if (tone.neutral()) return image;
  std::vector<double> entries(table.begin(), table.end());
  const vips::VImage lookup =
      vips::VImage::new_matrix(static_cast<int>(entries.size()), 1, entries.data(), static_cast<int>(entries.size()))
          .cast(VIPS_FORMAT_UCHAR);
  vips::VImage toned = image.extract_band(0, vips::VImage::option()->set("n", ColourBands)).maplut(lookup);
  if (image.bands() > ColourBands)
    toned =
        toned.bandjoin(image.extract_band(ColourBands, vips::VImage::option()->set("n", image.bands() - ColourBands)));
  return toned.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

}  // namespace showpic::make
