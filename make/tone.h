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
// what it pools over an area is lightness, not light. Chosen by
// bench/quality's tone table (19 photos covering the screen, the eye model
// of bench/quality/measure.h): at 1.15 the blurred CIEDE2000 is lowest on
// cga (18.02 against 18.56 at 1.0 and 18.07 at 1.3) and within 0.04 of
// the lowest (at 1.1) on hercules. SSIM of lightness as the eye sees it
// rises with every lightening (on cga 0.28 at 1.15, 0.37 at 2.0): it
// rewards dots in dark areas whatever the lightening does to the tone.
inline constexpr double DefaultMonochromeGamma = 1.15;

// What each 8-bit sRGB component becomes: contrast about mid-grey and
// brightness first, then v^(1/gamma). Throws Error for values outside the
// ranges above.
std::array<std::uint8_t, 256> toneTable(const Tone& tone);

// The colour bands of an 8-bit sRGB image through toneTable; alpha stays,
// so what is transparent stays so. Throws Error as toneTable does.
vips::VImage applyTone(vips::VImage image, const Tone& tone);

}  // namespace showpic::make
