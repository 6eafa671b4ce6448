// Brightness, contrast and gamma: the tone of the image before its colours
// are reduced.
#pragma once

#include "make/image.h"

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
// bench/quality's tone table (eight photos, CGA, an eye model of optics
// and lightness pooling): at 1.15 the pictures came closest to the photos
// (PSNR in L* 31.8 dB, mean lightness +0.3; at 1.0 27.2 dB and -3.8). The
// blurred CIEDE2000 of 19 photos agrees: on cga and hercules 1.15 beats
// 1.0 and 1.25 or comes within a hair of them.
inline constexpr double DefaultMonochromeGamma = 1.15;

// Each component of the sRGB values: contrast about mid-grey and
// brightness first, then v^(1/gamma). Alpha stays. Throws Error for values
// outside the ranges above.
void applyTone(RgbaImage& image, const Tone& tone);

}  // namespace showpic::make
