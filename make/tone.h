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
// in linear light send the photo's light, but on these screens a dark area
// of sparse white dots looks darker than the photo: the monitor's video
// amplifier does not bring a lone dot to full brightness. The value was
// chosen by bench/quality's tone table: the gamma whose pictures, seen
// through a model of the screen and of the eye, came closest to the photos.
inline constexpr double DefaultMonochromeGamma = 1.0;

// Each component of the sRGB values: contrast about mid-grey and
// brightness first, then v^(1/gamma). Alpha stays. Throws Error for values
// outside the ranges above.
void applyTone(RgbaImage& image, const Tone& tone);

}  // namespace showpic::make
