// Brightness, contrast and gamma: the tone of the picture before its
// colours are reduced. It is the picture's own: the bars around it and its
// transparent areas keep the background colour as it was asked for.
#pragma once

#include <vips/vips8>

#include <array>
#include <cstdint>

namespace showpic::make {

struct Tone {
  double brightness = 0;  // -100..100: added, in percent of full scale
  double contrast = 0;    // -100..100: the spread about mid-grey, in percent
  double gamma = 1;       // 0.1..10: above 1 lightens the middle tones
  bool neutral() const { return brightness == 0 && contrast == 0 && gamma == 1; }
};

inline constexpr double MinToneStrength = -100, MaxToneStrength = 100;
inline constexpr double MinGamma = 0.1, MaxGamma = 10;

// The gamma two-colour pictures get unless one is asked for. Dots dithered
// in linear light send the photo's light, but a dark area of sparse white
// dots looks darker than the photo: the eye resolves the dots in part, and
// what it sees of an area is its lightness, not its light. At about 2 the
// share of white dots follows the source's lightness (CIELAB L*) rather
// than its light. Chosen by bench/quality's perceptual comparison (31
// photos covering the screen, the eye model of bench/quality/measure.h)
// against ImageMagick's Floyd-Steinberg and ordered dithering: the two
// measures pull apart, SSIM of lightness as the eye sees it rising with
// every lightening and the blurred CIEDE2000 of bright photos falling
// with it, and at 2.05 each beats both rivals on at least 26 of the 31
// photos on cga and on hercules (at 1.15 SSIM beat Floyd-Steinberg on 13
// and 6; at 2.1 CIEDE2000 does on 25 and 24).
inline constexpr double DefaultMonochromeGamma = 2.05;

// What each 8-bit sRGB component becomes: contrast about mid-grey and
// brightness first, then v^(1/gamma). Throws Error for values outside the
// ranges above.
std::array<std::uint8_t, 256> toneTable(const Tone& tone);

// The colour bands of an 8-bit sRGB image through toneTable; alpha stays,
// so what is transparent stays so. Throws Error as toneTable does.
vips::VImage applyTone(vips::VImage image, const Tone& tone);

}  // namespace showpic::make
